#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace brevanta
{

// Text stored in columns without a character set is the bytes of whatever
// program wrote it: UTF-8 from newer tools, a Windows code page from older
// ones. A value whose bytes are valid UTF-8 is read as UTF-8, any other value
// in the legacy encoding: Windows-1252 unless the settings key
// Database/LegacyEncoding names another one.
namespace LegacyText
{

// Whether the bytes are well-formed UTF-8 (plain ASCII is).
bool isUtf8(const char *bytes, qsizetype length);
bool isAscii(const char *bytes, qsizetype length);
bool isAscii(QStringView text);

} // namespace LegacyText

class LegacyCodec
{
public:
    // The encoding named by the settings (Windows-1252 when none or an unknown one is named).
    static LegacyCodec fromSettings();
    explicit LegacyCodec(const QString &name = QString());

    // The name shown to users ("Windows-1252").
    const QString &name() const { return m_name; }
    // The engine's name of the same character set ("WIN1252"); empty when it has none.
    const QString &engineName() const { return m_engineName; }

    QString decode(const char *bytes, qsizetype length) const;
    // The bytes of text in this encoding; the first character it cannot hold
    // is returned in refused (and the result is then empty).
    QByteArray encode(QStringView text, std::optional<char32_t> *refused) const;

    // A value read from a column without a character set.
    QString read(const char *bytes, qsizetype length) const;

private:
    QString m_name;
    QString m_engineName;
    QByteArray m_qtName; // empty: the built-in Windows-1252 table
};

} // namespace brevanta
