// SPDX-License-Identifier: GPL-3.0-or-later
// Hungarian sentences for the system's error numbers a folder or a lock file meets.
#include "app/system_reason.h"

#include <cerrno>
#include <cstring>

namespace mirelda {

namespace {

// Pairs an errno value with a finished Hungarian sentence; systemReason() scans these rows from
// the top and words any code without a row from the system's own message.
struct Reason {
    int code;
    const char* text; // UTF-8
};

// Row order is free while the codes differ; a second row for the same code would never be reached.
constexpr Reason kReasons[] = {
    {EACCES, "Nincs hozzá jog."},
    {EPERM, "A rendszer nem engedi."},
    {ENOENT, "Nincs ilyen fájl vagy mappa."},
    {ENOTDIR, "Az útvonal egyik tagja nem mappa, hanem fájl."},
    {EEXIST, "Ezen a néven már áll valami, ami nem mappa."},
    {EISDIR, "Ezen a néven egy mappa áll."},
    {EROFS, "A fájlrendszer csak olvasható."},
    {ENOSPC, "Nincs több hely a lemezen."},
    {EDQUOT, "Elfogyott a lemezkvóta."},
    {ENAMETOOLONG, "Túl hosszú a név."},
    {ELOOP, "Túl sok szimbolikus hivatkozás, vagy hivatkozás áll a fájl helyén."},
    {ENOTEMPTY, "A mappa nem üres."},
    {EBUSY, "Használatban van."},
    {EIO, "Be- vagy kiviteli hiba."},
    {EMFILE, "A programnak túl sok fájlja van nyitva."},
    {ENFILE, "A rendszernek túl sok fájlja van nyitva."},
    {ENOLCK, "A fájlrendszer nem ad zárolást."},
    {EOPNOTSUPP, "A fájlrendszer nem támogatja ezt a műveletet."},
    {ENXIO, "Nincs eszköz a fájl mögött."},
};

} // namespace

QString systemReason(int code)
{
    for (const Reason& reason : kReasons)
        if (reason.code == code)
            return QString::fromUtf8(reason.text);
    // strerror() answers in the locale's encoding, unlike the UTF-8 table, hence fromLocal8Bit.
    // EINVAL has no row, so on Linux in the C locale it gives "Rendszerhiba: Invalid argument
    // (22)."
    return QStringLiteral("Rendszerhiba: %1 (%2).").arg(QString::fromLocal8Bit(std::strerror(code))).arg(code);
}

} // namespace mirelda
