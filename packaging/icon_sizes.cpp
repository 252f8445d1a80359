// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes Tikomar's icon at the sizes a desktop icon theme looks for.
// Usage: tikomar-icon-sizes ICON FOLDER SIZE...   writes FOLDER/SIZE.png for each SIZE.

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: tikomar-icon-sizes ICON FOLDER SIZE...\n", stderr);
        return EXIT_FAILURE;
    }
    const QImage icon(arguments[1]);
    if (icon.isNull()) {
        std::fprintf(stderr, "cannot read the icon %s\n", qPrintable(arguments[1]));
        return EXIT_FAILURE;
    }
    const QDir folder(arguments[2]);
    for (const QString& sizeText : arguments.sliced(3)) {
        const int size = sizeText.toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(sizeText));
            return EXIT_FAILURE;
        }
        const QString path = folder.filePath(sizeText + u".png"_qs);
        if (!icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
