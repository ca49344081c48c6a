#pragma once

#include "toolkit/Colors.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <vector>

namespace toolkit {

enum class Kind { TextBox, ComboBox, ListBox, Label, CommandButton, Frame, Image, Line };

// What every control of the window carries besides its widget: its kind, its name and its
// TabIndex (-1 for the kinds that have none: images and lines).
class Control {
public:
    Control(Kind kind, int tabIndex) : m_kind(kind), m_tabIndex(tabIndex) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind kind() const { return m_kind; }
    int TabIndex() const { return m_tabIndex; }
    virtual QWidget* widget() = 0;
    QString name() { return widget()->objectName(); }
    bool Enabled() { return widget()->isEnabled(); }
    void SetEnabled(bool on) { widget()->setEnabled(on); }

private:
    Kind m_kind;
    int m_tabIndex;
};

// Shared face of the one-line and the multi-line text box.
class TextControl : public Control {
public:
    using Control::Control;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

// One-line text box. Change is raised whenever its text really changes, by the user or by
// the program; LostFocus when the keyboard focus leaves it.
class TextBox : public QLineEdit, public TextControl {
    Q_OBJECT
public:
    TextBox(const QString& name, int tabIndex, QWidget* parent);
    QWidget* widget() override { return this; }
    QString Text() const override { return QLineEdit::text(); }
    void SetText(const QString& text) override;

signals:
    void Change();
    void LostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Multi-line text box. Tab moves the focus on instead of inserting a tab character.
class MemoBox : public QPlainTextEdit, public TextControl {
    Q_OBJECT
public:
    MemoBox(const QString& name, int tabIndex, QWidget* parent);
    QWidget* widget() override { return this; }
    QString Text() const override { return m_text; }
    void SetText(const QString& text) override;

signals:
    void Change();
    void LostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void contentsChanged();
    QString m_text;
};

// Drop-down combo box with an edit field. Its list index is its own: setting it always
// raises Click (-1 and an unchanged index included); a pick from the list by the user
// raises Click; typing into the edit field raises nothing and never selects an item.
class ComboBox : public QComboBox, public Control {
    Q_OBJECT
public:
    ComboBox(const QString& name, int tabIndex, QWidget* parent);
    QWidget* widget() override { return this; }

    QString Text() const { return currentText(); }
    int ListIndex() const { return m_listIndex; }
    void SetListIndex(int index);
    int ListCount() const { return count(); }
    void Clear();
    void AddItem(const QString& item) { addItem(item); }

signals:
    void Click();

private:
    void userPicked(int index);
    int m_listIndex = -1;
    QString m_textBeforeInsert;
};

// The entries of a list box, kept as one run of UTF-8 text and where each entry ends: a list
// of 100,000 dogs takes a few megabytes and goes into its list box in one step.
class ListEntries {
public:
    void reserve(qsizetype entries, qsizetype bytes);
    void add(QByteArrayView utf8);
    void add(const QString& text) { add(QByteArrayView(text.toUtf8())); }
    // Appends room for an entry of at most maxBytes; the caller writes it and says where it
    // ends with commit().
    char* extend(qsizetype maxBytes);
    void commit(const char* end);
    qsizetype size() const { return qsizetype(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    QString at(qsizetype index) const;
    void append(ListEntries&& more);
    void clear();

private:
    qsizetype start(qsizetype index) const { return index == 0 ? 0 : m_ends[index - 1]; }
    QByteArray m_text;
    std::vector<qsizetype> m_ends;
};

// What a list box shows: its entries, each made into text only when it is drawn or asked for.
class ListBoxModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void append(ListEntries&& entries);
    void clear();
    QString text(int row) const { return m_entries.at(row); }

private:
    ListEntries m_entries;
};

// List box with single selection. Setting its list index always raises Click; a selection
// made by the user raises Click once. Taking the focus selects nothing.
class ListBox : public QListView, public Control {
    Q_OBJECT
public:
    ListBox(const QString& name, int tabIndex, QWidget* parent);
    QWidget* widget() override { return this; }

    void Clear();
    void AddItem(const QString& item);
    // Adds many entries at once.
    void AddItems(ListEntries&& entries);
    int ListCount() const { return m_model->rowCount(); }
    int ListIndex() const;
    void SetListIndex(int index);
    QString List(int index) const;
    // Where an entry lies in the viewport, after scrolling it into view.
    QRect EntryRect(int index);

signals:
    void Click();

private:
    void selectionChangedByUser();
    ListBoxModel* m_model;
    bool m_settingIndex = false;
};

// Label. Its caption is kept exactly as set; a carriage return and line feed start a new line.
class Label : public QLabel, public Control {
    Q_OBJECT
public:
    Label(const QString& name, int tabIndex, const QString& caption, QWidget* parent);
    QWidget* widget() override { return this; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

private:
    QString m_caption;
};

// Command button. In the graphical style its face is painted in its background colour.
// A disabled button lets pointer input through to its container.
class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    CommandButton(const QString& name, int tabIndex, const QString& caption, bool graphical,
                  QWidget* parent);
    QWidget* widget() override { return this; }

    bool graphical() const { return m_graphical; }
    ColorCode BackColor() const { return m_backColor; }
    void SetBackColor(ColorCode colour);

signals:
    void MouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintBackColor();
    bool m_graphical;
    ColorCode m_backColor = ButtonFace;
};

// Frame: a titled border that shows and hides its contents with it. MouseMove is raised only
// for pointer moves over its own bare surface, not over its child controls.
class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    Frame(const QString& name, int tabIndex, const QString& caption, QWidget* parent);
    QWidget* widget() override { return this; }

signals:
    void MouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// Picture box that stretches its picture to its own size.
class Image : public QLabel, public Control {
    Q_OBJECT
public:
    Image(const QString& name, QWidget* parent);
    QWidget* widget() override { return this; }

    // Loads the picture at path; an empty path gives no picture. Throws Failure.
    void LoadPicture(const QString& path);
    // Reads the picture at path as LoadPicture would show it, without showing it: a picture
    // larger than the box is read reduced to the box's size, never with all its pixels.
    QImage ReadPicture(const QString& path) const;
    void SetPicture(const QImage& picture);
    void ClearPicture() { SetPicture(QImage()); }
    bool HasPicture() const { return !m_picture.isNull(); }
    const QImage& Picture() const { return m_picture; }

private:
    QImage m_picture;
};

// Horizontal rule, decoration only.
class Line : public QFrame, public Control {
    Q_OBJECT
public:
    Line(const QString& name, QWidget* parent);
    QWidget* widget() override { return this; }
};

// Reads a picture file. A missing file is FileNotFound (53), a file that cannot be read
// is PathFileAccess (75), anything else that does not load is InvalidPicture.
// An empty path gives a null picture. With a valid fitTo, a picture larger than fitTo is
// decoded straight to a smaller size that still covers fitTo and keeps its proportions, so
// a photograph of any size costs only the memory of the size it is shown at.
QImage LoadPicture(const QString& path, QSize fitTo = QSize());

} // namespace toolkit
