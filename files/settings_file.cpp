// SPDX-License-Identifier: GPL-3.0-or-later
// Mirelda.ini over the file's own Windows-1250 lines: read with the
// settings' defaults and bounds, written back in one atomic save that changes
// only the lines of our nineteen values and keeps every other line as it was.
#include "files/settings_file.h"

#include "engine/MrdConst.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/tile_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace mirelda {

namespace {

// A settings file is a few hundred bytes; anything past this is not one.
constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;
// Backups beside the settings file are numbered up to this before giving up.
constexpr int kMaxBackups = 99;
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

QString settingsPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(kSettingsFileName));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedBlanks(QByteArrayView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// A whole decimal number that fits 32 bits, else nothing.
std::optional<std::int32_t> parseInt(QByteArrayView text)
{
    QByteArrayView s = trimmedBlanks(text);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
        s = s.sliced(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (s.isEmpty() || error != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

bool sameName(QByteArrayView a, const char* b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

// One line of the file: its text and the line end that followed it (empty
// for a last line without one).
struct Line {
    QByteArray text;
    QByteArray end;
};

bool isComment(QByteArrayView trimmed)
{
    return !trimmed.isEmpty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// The name of a section line ("[Name]"), or nothing for any other line.
std::optional<QByteArrayView> sectionName(QByteArrayView text)
{
    const QByteArrayView t = trimmedBlanks(text);
    if (t.isEmpty() || t.front() != '[')
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    return trimmedBlanks(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
}

// Where the value of a "key=value" line starts, or -1 for any other line.
qsizetype valueStart(QByteArrayView text, QByteArrayView* key = nullptr)
{
    const QByteArrayView t = trimmedBlanks(text);
    if (t.isEmpty() || isComment(t) || t.front() == '[')
        return -1;
    const qsizetype eq = text.indexOf('=');
    if (eq < 0 || trimmedBlanks(text.first(eq)).isEmpty())
        return -1;
    if (key)
        *key = trimmedBlanks(text.first(eq));
    qsizetype start = eq + 1;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    return start;
}

// The file as lines, looked up the way an INI reader does: section and key
// names without regard to case, the first occurrence of a key read and
// changed, every line that is not one of our values left as it stands.
class IniLines {
public:
    explicit IniLines(const QByteArray& bytes)
    {
        // An editor that saved the file as UTF-8 may have put a byte-order
        // mark before the first section, and one that saved it again another
        // in front of that; they are kept as they are, but no part of a line.
        qsizetype first = 0;
        while (QByteArrayView(bytes).sliced(first).startsWith(kByteOrderMark))
            first += kByteOrderMark.size();
        byteOrderMark_ = bytes.first(first);
        for (qsizetype i = first; i < bytes.size();) {
            qsizetype end = i;
            while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
                ++end;
            qsizetype next = end;
            if (next < bytes.size() && bytes[next] == '\r')
                ++next;
            if (next < bytes.size() && bytes[next] == '\n' && (next == end || bytes[end] == '\r'))
                ++next;
            lines_.push_back({bytes.mid(i, end - i), bytes.mid(end, next - end)});
            if (lineEnd_.isEmpty())
                lineEnd_ = lines_.back().end;
            i = next;
        }
        if (lineEnd_.isEmpty())
            lineEnd_ = "\r\n";
    }

    std::optional<QByteArrayView> value(const char* section, const char* key) const
    {
        const std::optional<std::size_t> at = find(section, key);
        if (!at)
            return std::nullopt;
        const QByteArray& text = lines_[*at].text;
        return trimmedBlanks(QByteArrayView(text).sliced(valueStart(text)));
    }

    void set(const char* section, const char* key, const QByteArray& value)
    {
        if (const std::optional<std::size_t> at = find(section, key)) {
            Line& line = lines_[*at];
            const qsizetype start = valueStart(line.text);
            // An unchanged value keeps its line to the byte.
            if (trimmedBlanks(QByteArrayView(line.text).sliced(start)) != QByteArrayView(value))
                line.text = line.text.left(start) + value;
            return;
        }
        const QByteArray entry = QByteArray(key) + '=' + value;
        if (const std::optional<std::size_t> last = lastEntryOfSection(section)) {
            insertAfter(*last, entry);
            return;
        }
        // A new section goes to the end, one blank line after the text above.
        if (!lines_.empty() && !trimmedBlanks(lines_.back().text).isEmpty())
            insertAfter(lines_.size() - 1, QByteArray());
        insertAfter(lines_.empty() ? npos : lines_.size() - 1, '[' + QByteArray(section) + ']');
        insertAfter(lines_.size() - 1, entry);
    }

    QByteArray bytes() const
    {
        QByteArray out = byteOrderMark_;
        for (const Line& line : lines_)
            out += line.text + line.end;
        return out;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::optional<std::size_t> find(const char* section, const char* key) const
    {
        bool inSection = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const QByteArray& text = lines_[i].text;
            if (const std::optional<QByteArrayView> name = sectionName(text)) {
                inSection = sameName(*name, section);
                continue;
            }
            QByteArrayView name;
            if (inSection && valueStart(text, &name) >= 0 && sameName(name, key))
                return i;
        }
        return std::nullopt;
    }

    // The last line of the section's first occurrence that is neither blank
    // nor a comment (a comment above the next section belongs to that one).
    std::optional<std::size_t> lastEntryOfSection(const char* section) const
    {
        std::optional<std::size_t> last;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::optional<QByteArrayView> name = sectionName(lines_[i].text);
            if (name && last)
                return last;
            if (name && sameName(*name, section)) {
                last = i;
                continue;
            }
            const QByteArrayView t = trimmedBlanks(lines_[i].text);
            if (last && !t.isEmpty() && !isComment(t))
                last = i;
        }
        return last;
    }

    void insertAfter(std::size_t at, QByteArray text)
    {
        const std::size_t pos = at == npos ? 0 : at + 1;
        if (at != npos && lines_[at].end.isEmpty())
            lines_[at].end = lineEnd_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), Line{std::move(text), lineEnd_});
    }

    QByteArray byteOrderMark_;
    std::vector<Line> lines_;
    QByteArray lineEnd_; // the file's own, for the lines we add
};

QString text(const IniLines& ini, const char* section, const char* key, const QString& fallback)
{
    const std::optional<QByteArrayView> value = ini.value(section, key);
    return value ? fromCp1250(*value) : fallback;
}

std::int32_t integer(const IniLines& ini, const char* section, const char* key, std::int32_t fallback)
{
    const std::optional<QByteArrayView> value = ini.value(section, key);
    return value ? parseInt(*value).value_or(fallback) : fallback;
}

// One key into its member. presetLevel is set by a Szint of a preset level;
// the keys its preset gives are then not read.
void readKey(const IniLines& ini, const SettingKey& key, Settings& settings, bool& presetLevel)
{
    if (key.rule == KeyRule::Text) {
        static const Settings defaults;
        settings.*key.text = text(ini, key.section, key.key, defaults.*key.text);
        return;
    }
    if (key.rule == KeyRule::Preset && presetLevel)
        return;
    const std::int32_t value = integer(ini, key.section, key.key, key.fallback);
    if (key.rule == KeyRule::Level) {
        presetLevel = value > key.lowest && value <= key.highest;
        if (presetLevel)
            applyLevel(settings.header, value);
        else
            key.number(settings) = key.lowest; // the custom level
        return;
    }
    key.number(settings) = key.held ? std::clamp(value, key.lowest, key.highest) : value;
}

struct RawFile {
    QByteArray bytes;
    QString error;        // why an existing file could not be taken
    bool notText = false; // readable, but no settings text: NUL bytes or too large
};

RawFile readRaw(const QString& path)
{
    RawFile raw;
    const QFileInfo info(path);
    if (!info.exists())
        return raw;
    // A pipe or device in the file's place could block or never end.
    if (!info.isFile()) {
        raw.error = QStringLiteral("Nem közönséges fájl.");
        return raw;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        raw.error = file.errorString();
        return raw;
    }
    // Told from the size first: a read of the most we take would reserve
    // that much memory however small the file. One byte more than the size
    // shows a file that grew meanwhile.
    const qint64 size = file.size();
    if (size <= kMaxSettingsFileSize)
        raw.bytes = file.read(size + 1);
    if (file.error() != QFileDevice::NoError) {
        raw.error = file.errorString();
    } else if (size > kMaxSettingsFileSize || raw.bytes.size() > kMaxSettingsFileSize) {
        raw.error = QStringLiteral("A fájl túl nagy egy beállításfájlhoz (legfeljebb 1 MiB lehet).");
        raw.notText = true;
    } else if (raw.bytes.contains('\0')) {
        raw.error = QStringLiteral("A fájl nem szöveges: nulla bájtot tartalmaz.");
        raw.notText = true;
    }
    if (!raw.error.isEmpty())
        raw.bytes.clear();
    return raw;
}

// A tile-set name is one value line; a line break in it would add lines.
QByteArray singleLine(const QString& text)
{
    QByteArray bytes = toCp1250(text);
    std::replace_if(
        bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
    return bytes;
}

void putAll(IniLines& ini, const Settings& settings)
{
    // The table reaches the members through a Settings it may change.
    Settings values = settings;
    for (const SettingKey& key : kSettingKeys) {
        if (key.text)
            ini.set(key.section, key.key, singleLine(values.*key.text));
        else
            ini.set(key.section, key.key, QByteArray::number(key.number(values)));
    }
}

QByteArray mergedText(const QByteArray& old, const Settings& settings)
{
    IniLines ini(old);
    putAll(ini, settings);
    return ini.bytes();
}

// "Mirelda.ini.bak", then "Mirelda.ini.2.bak" and on: the first name free.
QString freeBackupPath(const QString& path)
{
    for (int n = 1; n <= kMaxBackups; ++n) {
        const QString candidate = n == 1 ? path + QStringLiteral(".bak") : path + QStringLiteral(".%1.bak").arg(n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

} // namespace

void readSettings(const QString& programFolder, Settings& settings)
{
    // Nothing is reported while reading: a file that cannot be taken reads
    // as one without keys.
    const RawFile raw = readRaw(settingsPath(programFolder));
    const IniLines ini(raw.bytes);
    bool presetLevel = false;
    for (const SettingKey& key : kSettingKeys)
        readKey(ini, key, settings, presetLevel);
}

FileResult SaveSettings(const QString& programFolder, const Settings& settings)
{
    const QString path = settingsPath(programFolder);
    const QString what = QStringLiteral("A beállítások nem menthetők.");
    const RawFile raw = readRaw(path);
    if (!raw.error.isEmpty() && !raw.notText)
        return FileResult::failure(fileErrorText(what, path, raw.error));
    if (!raw.notText)
        return writeFileAtomically(path, mergedText(raw.bytes, settings), what);

    // A file that is no settings text is kept under a name of its own (never
    // over an earlier backup), and a fresh one takes its place.
    const QString backup = freeBackupPath(path);
    if (backup.isEmpty())
        return FileResult::failure(
            fileErrorText(what, path, raw.error + QStringLiteral(" A mentett példányok helye is elfogyott.")));
    QFile old(path);
    if (!old.rename(backup))
        return FileResult::failure(fileErrorText(what, path, old.errorString()));
    FileResult result = writeFileAtomically(path, mergedText({}, settings), what);
    result.notice = fileErrorText(QStringLiteral("A beállításfájl nem volt olvasható, ezért félretettük ezen a néven:"),
                                  backup, raw.error + QStringLiteral(" Helyette új beállításfájl készült."));
    return result;
}

} // namespace mirelda
