#pragma once
// The memory of this process, as the kernel counts it.

#include <QByteArray>
#include <QFile>

// A figure of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); -1 where /proc cannot tell.
inline long statusKb(const QByteArray& field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// The peak resident memory.
inline long peakKb() { return statusKb("VmHWM:"); }
// The resident memory now.
inline long residentKb() { return statusKb("VmRSS:"); }
