#include "toolkit/Controls.h"

#include "core/Failure.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QPointer>

#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>

using core::Failure;
namespace err = core::err;

namespace toolkit {

namespace {
void checkIndex(const QWidget* w, int index, int count) {
    if (index < -1 || index >= count) {
        throw Failure(err::Internal,
                      QCoreApplication::translate(
                          "toolkit", "List index %1 is outside the list of %2 (%3 items)")
                          .arg(index)
                          .arg(w->objectName())
                          .arg(count));
    }
}
} // namespace

// ---- TextBox ---------------------------------------------------------------------------

TextBox::TextBox(const QString& name, int tabIndex, QWidget* parent)
    : QLineEdit(parent), TextControl(Kind::TextBox, tabIndex) {
    setObjectName(name);
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

void TextBox::SetText(const QString& text) {
    // QLineEdit raises textChanged only for a real change, as the form expects.
    setText(text);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit LostFocus();
}

// ---- MemoBox ---------------------------------------------------------------------------

MemoBox::MemoBox(const QString& name, int tabIndex, QWidget* parent)
    : QPlainTextEdit(parent), TextControl(Kind::TextBox, tabIndex) {
    setObjectName(name);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoBox::contentsChanged);
}

void MemoBox::SetText(const QString& text) {
    if (text != m_text) {
        setPlainText(text);
    }
}

void MemoBox::contentsChanged() {
    // QPlainTextEdit reports every setPlainText, even of the same text: pass on real changes only.
    const QString now = toPlainText();
    if (now != m_text) {
        m_text = now;
        emit Change();
    }
}

void MemoBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    emit LostFocus();
}

// ---- ComboBox --------------------------------------------------------------------------

namespace {

// What a combo box's edit field holds while it is handed over: a combo box given an edit field
// without a completer makes one of its own, and the form's combo boxes never complete.
QCompleter* completerWhileHandingOver() {
    static QPointer<QCompleter> completer;
    if (!completer) {
        completer = new QCompleter(QCoreApplication::instance());
    }
    return completer;
}

} // namespace

ComboBox::ComboBox(const QString& name, int tabIndex, QWidget* parent)
    : QComboBox(parent), Control(Kind::ComboBox, tabIndex) {
    setObjectName(name);
    // Editable through an edit field given to it, rather than setEditable's own: that one makes
    // a completer and lays the box out anew, which made the five combo boxes cost as much at
    // start-up as the rest of the window. The box ends the same (delegate, focus, frame).
    auto* edit = new QLineEdit(this);
    edit->setCompleter(completerWhileHandingOver());
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(21);
    // Finishing an edit must not select the item whose text was typed: cut QComboBox's own
    // handling of it, so only a pick from the list (activated) changes the list index.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, qOverload<int>(&QComboBox::activated), this, &ComboBox::userPicked);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_listIndex = -1; });
    // QComboBox selects the first item added to an empty list by itself; a list box of the
    // form keeps "no selection" and its edit text until an item is picked or set.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { m_textBeforeInsert = currentText(); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_listIndex == -1 && currentIndex() != -1) {
            setCurrentIndex(-1);
            setEditText(m_textBeforeInsert);
        }
    });
    setCurrentIndex(-1);
}

void ComboBox::SetListIndex(int index) {
    checkIndex(this, index, count());
    setCurrentIndex(index);
    if (index == -1) {
        setEditText(QString());
    }
    m_listIndex = index;
    emit Click();
}

void ComboBox::Clear() {
    clear();
    setEditText(QString());
    m_listIndex = -1;
}

void ComboBox::userPicked(int index) {
    if (index >= 0) {
        setEditText(itemText(index));
    }
    m_listIndex = index;
    emit Click();
}

// ---- ListBox ---------------------------------------------------------------------------

void ListEntries::reserve(qsizetype entries, qsizetype bytes) {
    m_ends.reserve(std::size_t(entries));
    m_text.reserve(bytes);
}

void ListEntries::add(QByteArrayView utf8) {
    m_text.append(utf8);
    m_ends.push_back(m_text.size());
}

char* ListEntries::extend(qsizetype maxBytes) {
    const qsizetype at = m_text.size();
    if (m_text.capacity() < at + maxBytes) {
        m_text.reserve(std::max(2 * m_text.capacity(), at + maxBytes));
    }
    m_text.resize(at + maxBytes);
    return m_text.data() + at;
}

void ListEntries::commit(const char* end) {
    m_text.resize(end - m_text.constData());
    m_ends.push_back(m_text.size());
}

QString ListEntries::at(qsizetype index) const {
    if (index < 0 || index >= size()) {
        return QString();
    }
    const qsizetype from = start(index);
    return QString::fromUtf8(m_text.constData() + from, m_ends[std::size_t(index)] - from);
}

void ListEntries::append(ListEntries&& more) {
    if (isEmpty()) {
        *this = std::move(more);
        return;
    }
    const qsizetype offset = m_text.size();
    m_text.append(more.m_text);
    m_ends.reserve(m_ends.size() + more.m_ends.size());
    for (const qsizetype end : more.m_ends) {
        m_ends.push_back(offset + end);
    }
    more.clear();
}

void ListEntries::clear() {
    m_text = QByteArray();
    m_ends = std::vector<qsizetype>();
}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)) {
        return QVariant();
    }
    return m_entries.at(index.row());
}

void ListBoxModel::append(ListEntries&& entries) {
    if (entries.isEmpty()) {
        return;
    }
    const int first = int(m_entries.size());
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    m_entries.append(std::move(entries));
    endInsertRows();
}

void ListBoxModel::clear() {
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

ListBox::ListBox(const QString& name, int tabIndex, QWidget* parent)
    : QListView(parent), Control(Kind::ListBox, tabIndex), m_model(new ListBoxModel(this)) {
    setObjectName(name);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListBox::selectionChangedByUser);
}

void ListBox::Clear() {
    m_settingIndex = true;
    m_model->clear();
    m_settingIndex = false;
}

void ListBox::AddItem(const QString& item) {
    ListEntries one;
    one.add(item);
    m_model->append(std::move(one));
}

void ListBox::AddItems(ListEntries&& entries) {
    m_model->append(std::move(entries));
}

int ListBox::ListIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QString ListBox::List(int index) const {
    return m_model->text(index);
}

QRect ListBox::EntryRect(int index) {
    const QModelIndex at = m_model->index(index, 0);
    scrollTo(at);
    return visualRect(at);
}

void ListBox::SetListIndex(int index) {
    checkIndex(this, index, ListCount());
    m_settingIndex = true;
    if (index == -1) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        const QModelIndex at = m_model->index(index, 0);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        scrollTo(at);
    }
    m_settingIndex = false;
    emit Click();
}

void ListBox::selectionChangedByUser() {
    if (!m_settingIndex && ListIndex() != -1) {
        emit Click();
    }
}

// ---- Label -----------------------------------------------------------------------------

Label::Label(const QString& name, int tabIndex, const QString& caption, QWidget* parent)
    : QLabel(parent), Control(Kind::Label, tabIndex) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
}

void Label::SetCaption(const QString& caption) {
    m_caption = caption;
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(shown);
}

// ---- CommandButton ---------------------------------------------------------------------

CommandButton::CommandButton(const QString& name, int tabIndex, const QString& caption,
                             bool graphical, QWidget* parent)
    : QPushButton(caption, parent), Control(Kind::CommandButton, tabIndex), m_graphical(graphical) {
    setObjectName(name);
    setMouseTracking(true);
    setAutoDefault(false);
    paintBackColor();
}

void CommandButton::SetBackColor(ColorCode colour) {
    m_backColor = colour;
    paintBackColor();
}

void CommandButton::paintBackColor() {
    if (!m_graphical) {
        return;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Button, ToQColor(m_backColor));
    setPalette(pal);
    update();
}

void CommandButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    // Keep the move for this button: it must not also reach the frame underneath.
    event->accept();
    emit MouseMove();
}

void CommandButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button passes pointer input on to its container.
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    }
}

// ---- Frame -----------------------------------------------------------------------------

Frame::Frame(const QString& name, int tabIndex, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), Control(Kind::Frame, tabIndex) {
    setObjectName(name);
    setMouseTracking(true);
    // Opaque, so that of two frames in the same place only the upper one can be seen.
    setAutoFillBackground(true);
}

void Frame::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Moves that a child control passed up are not over the frame's own surface.
    if (childAt(event->position().toPoint()) == nullptr) {
        emit MouseMove();
    }
}

// ---- Image -----------------------------------------------------------------------------

Image::Image(const QString& name, QWidget* parent) : QLabel(parent), Control(Kind::Image, -1) {
    setObjectName(name);
    setScaledContents(true);
    setFrameShape(QFrame::StyledPanel);
}

void Image::LoadPicture(const QString& path) {
    SetPicture(ReadPicture(path));
}

QImage Image::ReadPicture(const QString& path) const {
    const QSize shown = size().expandedTo(QSize(1, 1)) * devicePixelRatioF();
    return toolkit::LoadPicture(path, shown);
}

void Image::SetPicture(const QImage& picture) {
    m_picture = picture;
    if (picture.isNull()) {
        clear();
    } else {
        setPixmap(QPixmap::fromImage(picture));
    }
}

// ---- Line ------------------------------------------------------------------------------

Line::Line(const QString& name, QWidget* parent) : QFrame(parent), Control(Kind::Line, -1) {
    setObjectName(name);
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

// ---- Pictures --------------------------------------------------------------------------

QImage LoadPicture(const QString& path, QSize fitTo) {
    if (path.isEmpty()) {
        return QImage();
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        throw Failure(err::FileNotFound,
                      QCoreApplication::translate("toolkit", "File not found: %1").arg(path));
    }
    if (!info.isFile()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("toolkit", "Not a file: %1").arg(path));
    }
    QImageReader reader(path);
    // A photograph turned by its EXIF orientation (a phone's) is shown upright.
    reader.setAutoTransform(true);
    // The size comes from the file's header; the pixels are decoded only at the size asked.
    // Both are the file's own, before any turn: a quarter turn swaps the place to fit.
    const QSize full = reader.size();
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
        fitTo.transpose();
    }
    if (fitTo.isValid() && full.isValid() &&
        (full.width() > fitTo.width() || full.height() > fitTo.height())) {
        const QSize reduced =
            full.scaled(fitTo, Qt::KeepAspectRatioByExpanding).boundedTo(full).expandedTo({1, 1});
        reader.setScaledSize(reduced);
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        switch (reader.error()) {
        case QImageReader::FileNotFoundError:
            throw Failure(err::FileNotFound,
                          QCoreApplication::translate("toolkit", "File not found: %1").arg(path));
        case QImageReader::DeviceError:
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate("toolkit", "Cannot read %1: %2")
                              .arg(path, reader.errorString()));
        default:
            throw Failure(err::InvalidPicture,
                          QCoreApplication::translate("toolkit", "Not a picture: %1 (%2)")
                              .arg(path, reader.errorString()));
        }
    }
    return picture;
}

} // namespace toolkit
