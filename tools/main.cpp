// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// main(): tikomar-artwork OUTDIR writes there every picture Tikomar compiles in, at scales 1 and 2,
// and the desktop icon's small sizes. Headless, run it with QT_QPA_PLATFORM=offscreen.

#include "core/rules/levels.h"
#include "drawing.h"
#include "file_formats.h"
#include "pictures.h"
#include "ruler.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <array>

using namespace Qt::StringLiterals;

namespace {

class Output {
public:
    explicit Output(const QString& directory) : dir(directory) {}

    void write(const QString& name, const QByteArray& bytes)
    {
        QSaveFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            QTextStream(stderr) << file.fileName() << ": " << file.errorString() << '\n';
            failed = true;
        }
    }

    bool ok() const { return !failed; }

private:
    QDir dir;
    bool failed = false;
};

// Each picture as it is, then at twice the scale for screens of pixel ratio 2.
constexpr std::array scales{1, 2};

// "rulers/1p.png" at scale 2 is "rulers/1p@2x.png", where Qt looks for a picture drawn for
// screens of pixel ratio 2.
QString atScale(const QString& file, int scale)
{
    if (scale == 1)
        return file;
    const qsizetype dot = file.lastIndexOf(u'.');
    return file.left(dot) + u"@%1x"_s.arg(scale) + file.mid(dot);
}

void warnIfFontMissing(const QFont& font)
{
    const QFontInfo used(font);
    if (used.family() != font.family())
        QTextStream(stderr) << font.family() << " is not installed; drawing with " << used.family()
                            << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace artwork;
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: tikomar-artwork OUTDIR\n";
        return 2;
    }
    const QString rulerDir = u"rulers"_s;
    const QString iconDir = u"icons"_s;
    for (const QString& dir : {rulerDir, iconDir}) {
        if (!QDir(arguments[1]).mkpath(dir)) {
            QTextStream(stderr) << "cannot create " << arguments[1] << '/' << dir << '\n';
            return 1;
        }
    }
    warnIfFontMissing(serifFont());
    warnIfFontMissing(sansFont());

    Output output(arguments[1]);
    for (int scale : scales) {
        for (int start : levels::rulerStarts)
            output.write(atScale(u"%1/%2.png"_s.arg(rulerDir, levels::pictureName(start)), scale),
                         pngBytes(ruler::draw(start, scale)));
        output.write(atScale(u"commencer.bmp"_s, scale),
                     bmpBytes(glyph::draw(glyph::normal, scale)));
        output.write(atScale(u"commencer2.bmp"_s, scale),
                     bmpBytes(glyph::draw(glyph::hovered, scale)));
        const QImage logoImage = logo::draw(scale);
        if (scale == 1)
            output.write(u"mainicon.ico"_s, icoBytes(logoImage));
        output.write(atScale(u"logo.bmp"_s, scale), bmpBytes(logoImage));
        output.write(atScale(u"pointer.png"_s, scale), pngBytes(pointer::draw(scale)));
        output.write(atScale(u"placeholder.png"_s, scale), pngBytes(drawPlaceholder(scale)));
        output.write(atScale(u"info.png"_s, scale), pngBytes(drawInfo(scale)));
    }
    for (int side : smallIcon::sides)
        output.write(u"%1/%2.png"_s.arg(iconDir).arg(side), pngBytes(smallIcon::draw(side)));
    return output.ok() ? 0 : 1;
}
