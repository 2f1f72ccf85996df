// The player's name between the text the window shows and the header's Windows-1250 bytes.
#include "files/player_name.h"

#include "files/cp1250.h"

#include <QByteArray>
#include <QByteArrayView>

namespace mirelda {

namespace {

constexpr qsizetype kNameMaxLength = static_cast<qsizetype>(kNevMaxLength);

} // namespace

QString cutPlayerName(const QString& name)
{
    if (name.size() <= kNameMaxLength)
        return name;
    qsizetype length = kNameMaxLength;
    if (name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

std::string nevFromName(const QString& name)
{
    const QByteArray bytes = toCp1250(name).left(kNameMaxLength);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString nameFromNev(const std::string& nev)
{
    return cutPlayerName(fromCp1250(QByteArrayView(nev.data(), static_cast<qsizetype>(nev.size()))));
}

} // namespace mirelda
