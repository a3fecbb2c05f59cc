/*
 * Converts the text of columns without a character set between bytes and QString in a single-byte
 * encoding chosen in the settings. LegacyCodec resolves the chosen name through an alias table
 * into a shown name, the engine's character set and a converter name. It falls back to
 * Windows-1252 and its built-in table when nothing matches or the system lacks the converter.
 * decode maps bytes to characters, and encode maps back, giving up at the first character it
 * cannot hold. read prefers UTF-8 whenever the bytes form valid UTF-8, and the LegacyText checks
 * support that choice.
 */
#include "data/legacytext.h"

#include "core/settingsfile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace brevanta
{

namespace LegacyText
{

// Empty input counts as ASCII.
bool isAscii(const char *bytes, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Each lead byte fixes how many continuation bytes follow and the smallest code point it may
// carry. For example, C3 A9 gives 0xE9, which is accepted, while C0 80 gives 0, which is below
// 0x80 and refused. Stray continuation bytes, surrogates and values above 0x10FFFF are refused,
// and empty input is valid.
bool isUtf8(const char *bytes, qsizetype length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *end = p + length;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        char32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // The lead byte and all its continuation bytes must fit. For example, E2 with only one
        // byte left after it gives end - p = 2, which is not above 2, so it is refused.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

} // namespace LegacyText

namespace
{

// Windows-1252 from 0x80 to 0x9F. The five bytes the code page leaves
// undefined map to the control characters of the same number, so every byte
// reads as a character and writes back as the same byte.
const char16_t kWin1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// ASCII and 0xA0 to 0xFF keep their own value, so U+00E9 gives 0xE9. Characters in the 0x80 to
// 0x9F range are searched in the table, and anything else gives -1.
int win1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kWin1252High[i] == c)
            return 0x80 + i;
    return -1;
}

struct KnownEncoding {
    const char *alias;  // lower case, as a user may write it
    const char *name;   // shown
    const char *engine; // the engine's character set
    const char *qt;     // the converter's name; nullptr: the built-in table
};

// Several aliases lead to each encoding. The Windows-1252 rows have no converter name, so they use
// the built-in table.
const KnownEncoding kEncodings[] = {
    {"windows-1252", "Windows-1252", "WIN1252", nullptr},
    {"cp1252", "Windows-1252", "WIN1252", nullptr},
    {"win1252", "Windows-1252", "WIN1252", nullptr},
    {"windows-1250", "Windows-1250", "WIN1250", "windows-1250"},
    {"cp1250", "Windows-1250", "WIN1250", "windows-1250"},
    {"win1250", "Windows-1250", "WIN1250", "windows-1250"},
    {"windows-1251", "Windows-1251", "WIN1251", "windows-1251"},
    {"cp1251", "Windows-1251", "WIN1251", "windows-1251"},
    {"win1251", "Windows-1251", "WIN1251", "windows-1251"},
    {"windows-1253", "Windows-1253", "WIN1253", "windows-1253"},
    {"windows-1254", "Windows-1254", "WIN1254", "windows-1254"},
    {"windows-1257", "Windows-1257", "WIN1257", "windows-1257"},
    {"iso-8859-1", "ISO-8859-1", "ISO8859_1", "ISO-8859-1"},
    {"latin1", "ISO-8859-1", "ISO8859_1", "ISO-8859-1"},
    {"iso-8859-2", "ISO-8859-2", "ISO8859_2", "ISO-8859-2"},
    {"iso-8859-15", "ISO-8859-15", "ISO8859_15", "ISO-8859-15"},
    {"ibm850", "IBM850", "DOS850", "IBM850"},
    {"cp850", "IBM850", "DOS850", "IBM850"},
    {"ibm437", "IBM437", "DOS437", "IBM437"},
    {"cp437", "IBM437", "DOS437", "IBM437"},
    {"koi8-r", "KOI8-R", "KOI8R", "KOI8-R"},
};

} // namespace

LegacyCodec LegacyCodec::fromSettings()
{
    QString name;
    try {
        // The name is trimmed, and an empty one leaves the default.
        name = readStringSetting(QStringLiteral("Database"), QStringLiteral("LegacyEncoding")).trimmed();
    } catch (const std::exception &) {
        // An unreadable settings file leaves the default.
    }
    return LegacyCodec(name);
}

LegacyCodec::LegacyCodec(const QString &name)
{
    // The defaults are set first, so every early return leaves a working Windows-1252 codec with
    // an empty converter name.
    m_name = QStringLiteral("Windows-1252");
    m_engineName = QStringLiteral("WIN1252");
    // Matching ignores case and surrounding blanks, so " Latin1" selects ISO-8859-1 with the
    // engine name ISO8859_1.
    const QString wanted = name.trimmed().toLower();
    if (wanted.isEmpty())
        return;
    for (const KnownEncoding &e : kEncodings) {
        if (wanted == QLatin1String(e.alias)) {
            if (e.qt && !QStringDecoder(e.qt).isValid())
                return; // this system cannot convert it: stay with Windows-1252
            m_name = QString::fromLatin1(e.name);
            m_engineName = QString::fromLatin1(e.engine);
            m_qtName = e.qt ? QByteArray(e.qt) : QByteArray();
            return;
        }
    }
    // Another single-byte encoding the system converts; the engine's
    // comparisons then see its bytes as Windows-1252.
    const QByteArray qtName = wanted.toLatin1();
    // A name outside the table is accepted when Qt's decoder knows it; the engine name stays
    // WIN1252, and the shown name is the name as given, trimmed.
    if (QStringDecoder(qtName.constData()).isValid()) {
        m_name = name.trimmed();
        m_qtName = qtName;
    }
}

QString LegacyCodec::decode(const char *bytes, qsizetype length) const
{
    if (!m_qtName.isEmpty()) {
        // A fresh decoder for each call keeps no state from an earlier text.
        QStringDecoder dec(m_qtName.constData());
        return dec.decode(QByteArrayView(bytes, length));
    }
    // The built-in table gives exactly one character per byte, so the output has as many
    // characters as the input has bytes.
    QString out(length, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kWin1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArray LegacyCodec::encode(QStringView text, std::optional<char32_t> *refused) const
{
    // An empty result with refused set means a character was refused; empty text gives an empty
    // result with refused reset.
    if (refused)
        refused->reset();
    QByteArray out;
    out.reserve(text.size());
    // Code points are used, so a character outside the BMP is tested as one character rather than
    // as two halves.
    const QList<uint> points = text.toUcs4();
    for (uint cp : points) {
        const auto c = static_cast<char32_t>(cp);
        int byte = -1;
        if (m_qtName.isEmpty()) {
            byte = win1252Byte(c);
            if (byte >= 0)
                out.append(static_cast<char>(byte));
        } else if (c < 0x80) {
            out.append(static_cast<char>(c));
            byte = static_cast<int>(c);
        } else {
            // The converter replaces what it cannot hold: check by reading back.
            const QString one = QString::fromUcs4(&c, 1);
            QStringEncoder enc(m_qtName.constData());
            const QByteArray bytes = enc.encode(one);
            // A converter that writes '?' for a character it lacks fails this test, because '?'
            // does not read back as the original character.
            if (!enc.hasError() && !bytes.isEmpty() && decode(bytes.constData(), bytes.size()) == one) {
                out.append(bytes);
                // Here byte only marks success; the bytes themselves were already appended.
                byte = 0;
            }
        }
        if (byte < 0) {
            if (refused)
                *refused = c;
            return {};
        }
    }
    return out;
}

QString LegacyCodec::read(const char *bytes, qsizetype length) const
{
    // Bytes that happen to form valid UTF-8 read as UTF-8. For example, C3 A9, which is "Ã©" in
    // Windows-1252, reads as "é".
    if (LegacyText::isUtf8(bytes, length))
        return QString::fromUtf8(bytes, length);
    return decode(bytes, length);
}

} // namespace brevanta
