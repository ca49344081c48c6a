#pragma once

#include <QString>
#include <exception>

namespace core {

// Numbers that travel with every failure the program reports to the assistant.
namespace err {
inline constexpr int FileNotFound = 53;   // a file that should be there is not
inline constexpr int PathFileAccess = 75; // a path or file cannot be used the way asked
inline constexpr int PathNotFound = 76;   // a folder that should be there is not
inline constexpr int InvalidPicture = 1001;
inline constexpr int ChooserCancelled = 1002;
inline constexpr int BadBackup = 1003;      // a backup that fails its check before a restore
inline constexpr int NoCurrentRow = 2001;   // a table position that does not exist
inline constexpr int BadColumn = 2002;      // a column ordinal outside the record
inline constexpr int NullValue = 2003;      // a column without a value
inline constexpr int RowChanged = 2004;     // a row written by someone else since it was read
inline constexpr int OutcomeUnknown = 2005; // a write whose commit may or may not have happened
inline constexpr int NotARegister = 2006;   // a database without the tables of a register
inline constexpr int SchemaVersion = 2007;  // a register of a version this program does not write
inline constexpr int DatabaseBase = 3000;   // 3000 + the database engine's result code
inline constexpr int Internal = 9999;
} // namespace err

// A failure with a number and a description; thrown by the toolkit and the record operations and
// reported to the assistant at the boundary of the event handler that ran into it.
class Failure : public std::exception {
public:
    Failure(int number, QString description)
        : m_number(number), m_description(std::move(description)),
          m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toStdString()) {}

    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

} // namespace core
