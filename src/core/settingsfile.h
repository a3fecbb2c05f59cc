#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace brevanta
{

// The settings file: an INI text file of sections and keys. Section and key
// names compare without regard to case. Every read opens the file anew and
// every write goes to disk at once, through a new file renamed over the old
// one, so a crash or a full disk never leaves a half-written file. Lines,
// sections and keys the program does not know are kept as they stand.
class SettingsFile
{
public:
    explicit SettingsFile(const QString &path);

    const QString &path() const { return m_path; }

    // Text value, empty when missing.
    QString readStr(const QString &section, const QString &key) const;
    // Any integer other than 0 is true; missing or unreadable gives true.
    bool readBool(const QString &section, const QString &key) const;
    // Decimal or "0x" hexadecimal; missing or unreadable gives def.
    int readInt(const QString &section, const QString &key, int def) const;
    // Whether the key is present at all.
    bool contains(const QString &section, const QString &key) const;

    // These write at once and throw AppError naming the file when it cannot be written.
    void writeStr(const QString &section, const QString &key, const QString &value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeInt(const QString &section, const QString &key, int value);

    // Several keys in one replacement of the file (the save on exit).
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    void writeMany(const QVector<Entry> &entries);

    // Parses an integer the way the settings file stores it.
    static bool parseInt(const QString &text, int *value);

private:
    QStringList readLines(bool *exists) const;
    bool find(const QString &section, const QString &key, QString *value) const;

    QString m_path;
};

// The program's own settings file (the program folder's one).
SettingsFile &settings();

// The design's routine names, on the program's settings file.
QString readStringSetting(const QString &section, const QString &key);
void writeStringSetting(const QString &section, const QString &key, const QString &value);
bool readBoolSetting(const QString &section, const QString &key);
void writeBoolSetting(const QString &section, const QString &key, bool value);
int readIntSetting(const QString &section, const QString &key, int def);
void writeIntSetting(const QString &section, const QString &key, int value);

} // namespace brevanta
