// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PNG's chunks and their checksum, then BMP and ICO, which share Windows' bitmap header and rows.

#include "file_formats.h"

#include <QDataStream>
#include <QIODevice>

#include <array>

namespace artwork {

namespace {

// PNG: sRGB-like gamma and 8 significant bits per channel are stated in gAMA and sBIT, which
// Qt's own writer leaves out.
constexpr quint32 pngGamma = 45455; // 0.45455, times 100000
constexpr quint8 pngBitDepth = 8;
constexpr quint8 pngColourRgb = 2;
constexpr quint8 pngColourRgba = 6;
constexpr int qCompressLengthPrefix = 4; // qCompress puts the length before a zlib stream
constexpr int bestCompression = 9;

constexpr std::array<quint32, 256> crcTable = [] {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < table.size(); ++n) {
        quint32 c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

quint32 crc32(const QByteArray& bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char byte : bytes)
        c = crcTable[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void writePngChunk(QDataStream& out, const char (&type)[5], const QByteArray& data)
{
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    out << quint32(data.size());
    out.writeRawData(typeAndData.constData(), typeAndData.size());
    out << crc32(typeAndData);
}

// BMP and ICO share Windows' BITMAPINFOHEADER and its bottom-up, BGR(A) rows.
constexpr quint32 fileHeaderSize = 14;
constexpr quint32 infoHeaderSize = 40;
constexpr qint32 bmpPixelsPerMetre = 2835; // 72 dpi

int rowBytes(int width, int bytesPerPixel)
{
    return (width * bytesPerPixel + 3) / 4 * 4;
}

void writeInfoHeader(QDataStream& out, int width, int height, quint16 bitCount, quint32 imageSize,
                     qint32 pixelsPerMetre)
{
    out << infoHeaderSize << qint32(width) << qint32(height) << quint16(1) // one plane
        << bitCount << quint32(0)                                          // uncompressed
        << imageSize << pixelsPerMetre << pixelsPerMetre << quint32(0)     // no colour table
        << quint32(0);                                                     // all colours matter
}

void writeRowsBottomUp(QDataStream& out, const QImage& image, int bytesPerPixel)
{
    const QByteArray padding(rowBytes(image.width(), bytesPerPixel) - image.width() * bytesPerPixel,
                             '\0');
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel));
            if (bytesPerPixel == 4)
                out << quint8(qAlpha(pixel));
        }
        out.writeRawData(padding.constData(), padding.size());
    }
}

} // namespace

QByteArray pngBytes(const QImage& image)
{
    const bool withAlpha = image.hasAlphaChannel();
    const QImage pixels =
        image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int channels = withAlpha ? 4 : 3;

    QByteArray header;
    QDataStream headerOut(&header, QIODevice::WriteOnly);
    headerOut << quint32(pixels.width()) << quint32(pixels.height()) << pngBitDepth
              << (withAlpha ? pngColourRgba : pngColourRgb) << quint8(0) // deflate
              << quint8(0)                                               // adaptive filtering
              << quint8(0);                                              // not interlaced
    QByteArray gamma;
    QDataStream(&gamma, QIODevice::WriteOnly) << pngGamma;

    QByteArray scanlines;
    for (int y = 0; y < pixels.height(); ++y) {
        scanlines += '\0'; // filter type None
        scanlines += QByteArray::fromRawData(reinterpret_cast<const char*>(pixels.constScanLine(y)),
                                             pixels.width() * channels);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    out.writeRawData(signature.constData(), signature.size());
    writePngChunk(out, "IHDR", header);
    writePngChunk(out, "gAMA", gamma);
    writePngChunk(out, "sBIT", QByteArray(channels, char(pngBitDepth)));
    writePngChunk(out, "IDAT", qCompress(scanlines, bestCompression).mid(qCompressLengthPrefix));
    writePngChunk(out, "IEND", {});
    return bytes;
}

QByteArray bmpBytes(const QImage& image)
{
    constexpr int bytesPerPixel = 3;
    const quint32 imageSize = rowBytes(image.width(), bytesPerPixel) * image.height();
    const quint32 pixelOffset = fileHeaderSize + infoHeaderSize;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(pixelOffset + imageSize) << quint16(0) << quint16(0) << pixelOffset;
    // A picture drawn at twice the scale states twice the density: the same size on paper.
    writeInfoHeader(out, image.width(), image.height(), 8 * bytesPerPixel, imageSize,
                    qRound(bmpPixelsPerMetre * image.devicePixelRatio()));
    writeRowsBottomUp(out, image, bytesPerPixel);
    return bytes;
}

QByteArray icoBytes(const QImage& image)
{
    constexpr int bytesPerPixel = 4;
    constexpr quint32 iconDirSize = 6;
    constexpr quint32 dirEntrySize = 16;
    constexpr quint16 iconType = 1;
    const int maskRowBytes = rowBytes((image.width() + 7) / 8, 1);
    const quint32 colourBytes = rowBytes(image.width(), bytesPerPixel) * image.height();
    const quint32 maskBytes = maskRowBytes * image.height();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << iconType << quint16(1);                        // one image
    out << quint8(image.width()) << quint8(image.height()) << quint8(0) // no palette
        << quint8(0) << quint16(1) << quint16(8 * bytesPerPixel)
        << quint32(infoHeaderSize + colourBytes + maskBytes) << quint32(iconDirSize + dirEntrySize);
    // An icon's header counts the colour rows and the mask rows in its height.
    writeInfoHeader(out, image.width(), 2 * image.height(), 8 * bytesPerPixel,
                    colourBytes + maskBytes, 0);
    writeRowsBottomUp(out, image, bytesPerPixel);
    const QByteArray mask(maskBytes, '\0');
    out.writeRawData(mask.constData(), mask.size());
    return bytes;
}

} // namespace artwork
