// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform.h"

#include "ui/xfont.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

RectangleShape::RectangleShape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RectangleShape::setBrushColour(const QColor& colour)
{
    brush = colour;
    update();
}

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

CanvasLabel::CanvasLabel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap& CanvasLabel::canvas()
{
    if (pixels.size() != size()) {
        pixels = QPixmap(size());
        pixels.fill(palette().color(QPalette::Window));
    }
    return pixels;
}

void CanvasLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, canvas());
}

QFont describedFont(const QString& name, int height, bool bold)
{
    QFont font;
    font.setStyleHint(QFont::Serif);
    font.setBold(bold);
    if (const auto description = parseXFontDescription(name)) {
        font.setFamilies({description->family, u"Times"_qs});
        if (description->isBold())
            font.setBold(true);
        font.setItalic(description->isItalic());
        if (description->pointTenths > 0)
            font.setPointSizeF(description->pointTenths / 10.0);
        else if (description->pixelSize > 0)
            font.setPixelSize(description->pixelSize);
        else
            font.setPixelSize(std::abs(height));
        return font;
    }
    font.setFamilies({name, u"Times"_qs});
    font.setPixelSize(std::abs(height));
    return font;
}

void enableTimer(QTimer& timer)
{
    if (!timer.isActive())
        timer.start();
}

void MessageBoxDialogs::message(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, u"Tikomar"_qs, text);
}

bool MessageBoxDialogs::goOnAfterError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, u"Tikomar"_qs, text, QMessageBox::NoButton, parent);
    QPushButton* goOn = box.addButton(u"Continuer"_qs, QMessageBox::AcceptRole);
    box.addButton(u"Quitter Tikomar"_qs, QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    // Escape is the safe choice: go on.
    box.setEscapeButton(goOn);
    box.exec();
    return box.clickedButton() == goOn;
}
