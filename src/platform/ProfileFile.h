#pragma once

#include "TextLines.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <unordered_map>
#include <vector>

// A Windows profile ("INI") file held in memory: [section] and key=value lines, sections and
// keys compared without regard to ASCII case, the first "=" splitting a line, blanks around keys
// and values trimmed, values raw, lines starting with ";" comments. Writing keeps comments,
// unknown lines, the order of lines and CR LF line ends; Save replaces the whole file at once.
class ProfileFile {
public:
    // A profile of the file at path, read with Load.
    explicit ProfileFile(const QString& path);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    // The file's path.
    const QString& Path() const { return path_; }
    // What the last failed operation said, naming the path.
    const QString& ErrorString() const { return error_; }

    // Reads the file: a missing file is empty and is not created; a file that holds NUL bytes
    // counts as empty and is rewritten whole by the next Save. False when it cannot be read.
    [[nodiscard]] bool Load();
    // Writes the whole file atomically when something changed since the last Load or Save; the
    // folder is not created. False, the old file whole and the changes kept, when it fails.
    [[nodiscard]] bool Save();
    // True when the file on disk is the one last read or written (same size, time and inode).
    bool UnchangedOnDisk() const;
    // True when changes wait for Save.
    bool Modified() const { return modified_; }
    // Whether Save waits until the file is on the disk (Durable, the default); a cache that may
    // lose its last change in a power failure need not.
    void SetDurability(FileDurability durability) { durability_ = durability; }

    // The value of a key; the default when the key or the section is missing.
    QString ReadString(QStringView section, QStringView key, const QString& defaultValue) const;
    // A number other than 0 is true; a missing or non-numeric value gives the default.
    bool ReadBool(QStringView section, QStringView key, bool defaultValue) const;
    // A date-time written by WriteDateTime; the default when missing or unreadable.
    QDateTime ReadDateTime(QStringView section, QStringView key,
                           const QDateTime& defaultValue) const;
    // The section's entries as name=value lines in file order, each key once.
    QStringList ReadSectionValues(QStringView section) const;
    // True when the section is there.
    bool SectionExists(QStringView section) const;

    // Sets a key's value in memory, adding the section or key when missing. Refuses what the
    // file cannot hold: a line break, a key that is empty, holds "=" or starts with "[" or ";",
    // blanks at either end of a key, a value or a section name.
    [[nodiscard]] bool WriteString(const QString& section, const QString& key,
                                   const QString& value);
    // Writes "1" or "0".
    [[nodiscard]] bool WriteBool(const QString& section, const QString& key, bool value);
    // Writes yyyy-MM-ddTHH:mm:ss, whatever the locale; an invalid date-time writes an empty
    // value.
    [[nodiscard]] bool WriteDateTime(const QString& section, const QString& key,
                                     const QDateTime& value);
    // Removes a section with all its lines.
    void EraseSection(QStringView section);
    // Removes a key from a section.
    void DeleteKey(QStringView section, QStringView key);

    // True when the file can hold the key and value (see WriteString).
    static bool CanHold(const QString& key, const QString& value);

private:
    struct Line;
    struct Section;
    struct CaseInsensitiveHash {
        using is_transparent = void;
        size_t operator()(QStringView text) const;
    };
    struct CaseInsensitiveEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const;
    };
    using Index = std::unordered_map<QString, size_t, CaseInsensitiveHash, CaseInsensitiveEqual>;
    // The entry lines of a section by key: open addressing over the lines, the first line of a
    // key winning. A read is a hash, a probe of a small array and one comparison.
    class KeyTable {
    public:
        // The line of the key, or -1.
        qsizetype find(QStringView key, const std::vector<Line>& lines) const;
        // Adds a key unless it is there already.
        void addFirst(QStringView key, size_t line, const std::vector<Line>& lines);
        // Forgets a key that is there.
        void remove(QStringView key, const std::vector<Line>& lines);

    private:
        struct Slot {
            quint32 hash = 0;
            quint32 line = empty;
        };
        static constexpr quint32 empty = 0xffffffffu;
        static constexpr quint32 removed = 0xfffffffeu;
        size_t slotOf(QStringView key, const std::vector<Line>& lines) const;
        void place(quint32 hash, quint32 line);
        void grow();

        std::vector<Slot> slots_;
        size_t taken_ = 0;
    };

    void parse(QString text);
    const Line* findLine(QStringView section, QStringView key) const;
    Section* findSection(QStringView name) const;
    Section& sectionForWriting(const QString& name);
    void indexSection(size_t position);
    bool refuse(const QString& reason);
    void recordStamp();

    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);

    QString path_;
    QString error_;
    QString text_;
    bool crlf_ = false;
    bool modified_ = false;
    FileDurability durability_ = FileDurability::Durable;
    Stamp stamp_;
    std::vector<std::unique_ptr<Section>> sections_;
    Index sectionIndex_;
};
