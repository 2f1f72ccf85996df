// Mirelda.ini through SimpleIni over the file's Windows-1250 bytes: read with
// the settings' defaults and bounds, written back in one atomic save that
// keeps the file's own order, comments and foreign keys.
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
#include <string>

// Header-only use: our own conversion to Windows-1250, so SimpleIni only
// moves bytes.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace mirelda {

namespace {

// A settings file is a few hundred bytes; anything past this is not one.
constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

constexpr const char* kJatek = "Jatek";
constexpr const char* kTabla = "Tabla";
constexpr const char* kPontok = "Pontok";
constexpr const char* kEgyeb = "Egyeb";

QString settingsPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(kSettingsFileName));
}

// A whole decimal number that fits 32 bits, else nothing.
std::optional<std::int32_t> parseInt(const char* text)
{
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
        s.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (s.empty() || error != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

class Ini {
public:
    Ini()
        : m_ini(false, false, false)
    {
        m_ini.SetSpaces(false);
    }

    // On failure the store is left empty.
    bool load(const QByteArray& bytes)
    {
        if (m_ini.LoadData(bytes.constData(), static_cast<std::size_t>(bytes.size())) >= 0)
            return true;
        m_ini.Reset();
        return false;
    }

    QString text(const char* section, const char* key, const QString& fallback) const
    {
        const char* value = m_ini.GetValue(section, key, nullptr);
        return value ? fromCp1250(value) : fallback;
    }

    std::int32_t integer(const char* section, const char* key, std::int32_t fallback) const
    {
        const char* value = m_ini.GetValue(section, key, nullptr);
        if (!value)
            return fallback;
        return parseInt(value).value_or(fallback);
    }

    bool setText(const char* section, const char* key, const QByteArray& value)
    {
        return m_ini.SetValue(section, key, value.constData()) >= 0;
    }

    bool setInteger(const char* section, const char* key, std::int32_t value)
    {
        return setText(section, key, QByteArray::number(value));
    }

    std::optional<std::string> save() const
    {
        std::string out;
        if (m_ini.Save(out) < 0)
            return std::nullopt;
        return out;
    }

private:
    CSimpleIniA m_ini;
};

struct RawFile {
    QByteArray bytes;
    QString error; // why an existing file could not be taken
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
    raw.bytes = file.read(kMaxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        raw.error = file.errorString();
    else if (raw.bytes.size() > kMaxSettingsFileSize)
        raw.error = QStringLiteral("A fájl túl nagy egy beállításfájlhoz (legfeljebb 1 MiB lehet).");
    else if (raw.bytes.contains('\0'))
        raw.error = QStringLiteral("A fájl nem szöveges: nulla bájtot tartalmaz.");
    if (!raw.error.isEmpty())
        raw.bytes.clear();
    return raw;
}

bool isCommentOrBlank(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.front() == ';' || trimmed.front() == '#';
}

// The comment lines after the last entry of the file. The INI library ties a
// comment to the entry below it, so these would otherwise be lost.
qsizetype trailingCommentStart(const QByteArray& bytes)
{
    qsizetype end = bytes.size();
    qsizetype start = end;
    while (end > 0) {
        qsizetype lineStart = end;
        while (lineStart > 0 && bytes.at(lineStart - 1) != '\n' && bytes.at(lineStart - 1) != '\r')
            --lineStart;
        if (!isCommentOrBlank(QByteArrayView(bytes).sliced(lineStart, end - lineStart)))
            break;
        start = lineStart;
        end = lineStart;
        while (end > 0 && (bytes.at(end - 1) == '\n' || bytes.at(end - 1) == '\r'))
            --end;
    }
    return start;
}

// CR LF after every line, whatever the file held before.
QByteArray withCrLf(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.append("\r\n");
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.append(c);
        }
    }
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out.append("\r\n");
    return out;
}

// The INI library drops the file's own blank lines and writes its own: two
// between sections and one after a section line when a comment follows.
// One blank line between sections and none right under a section line.
QByteArray tidyBlankLines(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    bool previousBlank = true; // no blank line at the very top
    bool previousSection = false;
    for (QByteArrayView rest = text; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        const bool blank = line.trimmed().isEmpty();
        if (blank && (previousBlank || previousSection))
            continue;
        out.append(line);
        out.append('\n');
        previousBlank = blank;
        previousSection = !blank && line.front() == '[';
    }
    while (out.endsWith("\n\n"))
        out.chop(1);
    return out;
}

// A tile-set name is one value line; a line break in it would add lines.
QByteArray singleLine(const QString& text)
{
    QByteArray bytes = toCp1250(text);
    std::replace_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
    return bytes;
}

bool putAll(Ini& ini, const GameHeader& h, const QString& skin)
{
    bool ok = ini.setText(kJatek, "Skin", singleLine(skin));
    ok = ini.setInteger(kJatek, "Tipus", h.Tipus) && ok;
    ok = ini.setInteger(kJatek, "Szint", h.Szint) && ok;
    ok = ini.setInteger(kTabla, "Oszlop", h.Oszlop) && ok;
    ok = ini.setInteger(kTabla, "Sor", h.Sor) && ok;
    ok = ini.setInteger(kTabla, "Szamjegy", h.Szamjegy) && ok;
    ok = ini.setInteger(kTabla, "Talon", h.Talon) && ok;
    for (int k = 1; k <= 8; ++k) {
        const QByteArray key = "PontEl" + QByteArray::number(k);
        ok = ini.setInteger(kPontok, key.constData(), h.pontEl(k)) && ok;
    }
    ok = ini.setInteger(kPontok, "PontIdo", h.PontIdo) && ok;
    ok = ini.setInteger(kPontok, "PontKirak", h.PontKirak) && ok;
    ok = ini.setInteger(kPontok, "PontNemKell", h.PontNemKell) && ok;
    ok = ini.setInteger(kPontok, "SugoHiba", h.SugoHiba) && ok;
    ok = ini.setInteger(kEgyeb, "IdoEgyseg", h.IdoEgyseg) && ok;
    return ok;
}

// The new text of the file: the old one with our nineteen values put in.
std::optional<QByteArray> mergedText(const QByteArray& old, const GameHeader& header, const QString& skin)
{
    const qsizetype tailStart = trailingCommentStart(old);
    const QByteArray tail = old.mid(tailStart).trimmed();
    Ini ini;
    if (!ini.load(old.left(tailStart)) || !putAll(ini, header, skin))
        return std::nullopt;
    const std::optional<std::string> saved = ini.save();
    if (!saved)
        return std::nullopt;
    const QByteArray text
        = withCrLf(tidyBlankLines(QByteArrayView(saved->data(), static_cast<qsizetype>(saved->size()))));
    if (tail.isEmpty())
        return text;
    // A file of comments only keeps them in front of our sections.
    return tailStart == 0 ? withCrLf(tail) + "\r\n" + text : text + "\r\n" + withCrLf(tail);
}

} // namespace

void readSettings(const QString& programFolder, GameHeader& header, QString& skin)
{
    // Nothing is reported while reading: a file that cannot be taken reads
    // as one without keys.
    const RawFile raw = readRaw(settingsPath(programFolder));
    Ini ini;
    if (raw.error.isEmpty())
        ini.load(raw.bytes);

    skin = ini.text(kJatek, "Skin", QString::fromLatin1(kDefaultTileSet));
    header.Tipus = std::clamp(ini.integer(kJatek, "Tipus", 0), kMinTipus, kMaxTipus);
    const std::int32_t level = ini.integer(kJatek, "Szint", 1);
    if (level >= 1 && level <= 5) {
        applyLevel(header, level);
    } else {
        header.Szint = 0;
        header.Oszlop = std::clamp(ini.integer(kTabla, "Oszlop", 10), kMinSize, kMaxSize);
        header.Sor = std::clamp(ini.integer(kTabla, "Sor", 10), kMinSize, kMaxSize);
        header.Szamjegy = std::clamp(ini.integer(kTabla, "Szamjegy", 10), kMinSzamjegy, kMaxSzamjegy);
        header.Talon = std::clamp(ini.integer(kTabla, "Talon", 5), kMinTalon, kMaxTalon);
        header.IdoEgyseg = ini.integer(kEgyeb, "IdoEgyseg", 20);
    }
    for (int k = 1; k <= 8; ++k) {
        const QByteArray key = "PontEl" + QByteArray::number(k);
        header.PontEl[static_cast<std::size_t>(k - 1)]
            = ini.integer(kPontok, key.constData(), DefaultPoints[static_cast<std::size_t>(k - 1)]);
    }
    header.PontIdo = ini.integer(kPontok, "PontIdo", DefaultPontIdo);
    header.PontKirak = ini.integer(kPontok, "PontKirak", DefaultPontKirak);
    header.PontNemKell = ini.integer(kPontok, "PontNemKell", DefaultPontNemKell);
    header.SugoHiba = ini.integer(kPontok, "SugoHiba", DefaultSugoHiba);
}

FileResult SaveSettings(const QString& programFolder, const GameHeader& header, const QString& skin)
{
    const QString path = settingsPath(programFolder);
    const QString what = QStringLiteral("A beállítások nem menthetők.");
    const RawFile raw = readRaw(path);
    // An existing file we cannot take whole is left alone rather than
    // replaced by one that loses its lines.
    if (!raw.error.isEmpty())
        return FileResult::failure(fileErrorText(what, path, raw.error));
    const std::optional<QByteArray> text = mergedText(raw.bytes, header, skin);
    if (!text)
        return FileResult::failure(fileErrorText(what, path, QStringLiteral("A beállítások nem dolgozhatók fel.")));
    return writeFileAtomically(path, *text, what);
}

} // namespace mirelda
