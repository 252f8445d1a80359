// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The compiled-in pictures as the artwork tests read them: their bytes, the PNG
// structure, pixels described and measured, and the ruler's colours that other pictures share.

#include "ui/pictures.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <array>

using namespace Qt::StringLiterals;

// The bytes of a compiled-in file: ":/commencer.bmp", ":/rulers/1p.png".
inline QByteArray compiledInFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every picture of the window is drawn as it is and at twice the scale.
inline constexpr std::array scales{1, 2};

inline QString atScale(const QString& name, int scale)
{
    return scale == 1 ? name : pictures::doubledName(name);
}

inline QString describe(QRgb colour)
{
    const QString rgb = u"#%1"_s.arg(colour & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
    return qAlpha(colour) == 255 ? rgb : rgb + u" alpha %1"_s.arg(qAlpha(colour));
}

inline QString describe(QPoint at, QRgb found)
{
    return u"(%1, %2) is %3"_s.arg(at.x()).arg(at.y()).arg(describe(found));
}

// The first pixel of `area` that is not `colour`, described; empty when there is none.
inline QString firstPixelNot(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return describe({x, y}, image.pixel(x, y)) + u", not "_s + describe(colour);
        }
    }
    return {};
}

// The bounding box of the pixels of `area` that are not `ground`.
inline QRect inkBox(const QImage& image, const QRect& area, QRgb ground)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != ground)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

inline bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Whether every channel of `colour` lies between those of `a` and `b`, give or take one.
inline bool between(QRgb colour, QRgb a, QRgb b)
{
    const auto inRange = [](int value, int end1, int end2) {
        return qMin(end1, end2) - 1 <= value && value <= qMax(end1, end2) + 1;
    };
    return inRange(qRed(colour), qRed(a), qRed(b)) &&
           inRange(qGreen(colour), qGreen(a), qGreen(b)) &&
           inRange(qBlue(colour), qBlue(a), qBlue(b));
}

// ---- PNG structure, read independently of Qt's decoder

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct PngChunk {
    QByteArray type;
    QByteArray data;
    bool crcMatches = false;
};

// The chunks in file order; empty when the signature is wrong, a chunk is cut short or the
// header chunk is not first.
inline QList<PngChunk> pngChunks(const QByteArray& png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return {};
    QList<PngChunk> chunks;
    qsizetype at = signature.size();
    constexpr qsizetype lengthAndType = 8;
    constexpr qsizetype crcSize = 4;
    while (at + lengthAndType + crcSize <= png.size()) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (at + lengthAndType + length + crcSize > png.size())
            return {};
        const QByteArray typeAndData = png.mid(at + 4, 4 + length);
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + at + lengthAndType + length);
        chunks.append({typeAndData.left(4), typeAndData.mid(4), crc == crc32(typeAndData)});
        at += lengthAndType + length + crcSize;
    }
    constexpr qsizetype headerSize = 13;
    const bool headerFirst = !chunks.isEmpty() && chunks.first().type == "IHDR" &&
                             chunks.first().data.size() == headerSize;
    return at == png.size() && headerFirst ? chunks : QList<PngChunk>();
}

struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

inline PngHeader pngHeader(const PngChunk& ihdr)
{
    const char* data = ihdr.data.constData();
    return {qFromBigEndian<quint32>(data), qFromBigEndian<quint32>(data + 4), quint8(data[8]),
            quint8(data[9])};
}

inline constexpr int pngRgb = 2;
inline constexpr int pngRgba = 6;

// ---- The ruler's colours, also those of the pointer and the small icons

inline constexpr QRgb topGrey = qRgb(0xF1, 0xF1, 0xF1);
inline constexpr QRgb edgeGrey = qRgb(0x92, 0x92, 0x92);
inline constexpr QRgb green = qRgb(0xCA, 0xD7, 0x9B);

struct TickLook {
    QRgb face;
    int faceWidth;
    int bottom;
};
inline constexpr TickLook shortLook{qRgb(0xF1, 0x54, 0xBF), 5, 142};
inline constexpr TickLook longLook{qRgb(0xFF, 0x41, 0x93), 8, 174};

// ---- File headers and the icon

inline qint64 littleEndianAt(const QByteArray& bytes, int offset, int size)
{
    if (offset + size > bytes.size())
        return -1;
    qint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[offset + i]);
    return value;
}

inline constexpr int iconSide = 126;
