#pragma once
// The peak resident memory of this process, as the kernel counts it.

#include <QByteArray>
#include <QFile>

// In KiB; -1 where /proc cannot tell.
inline long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
