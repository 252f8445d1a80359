// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The few things the window needs that Qt does not give as they are: a plain rectangle
// shape, a label that keeps what is drawn on it, fonts named by X descriptions, timers
// that keep their schedule when enabled again, and the program's two kinds of box.

#include "app/resource_registry.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

class QTimer;

// A filled rectangle with a black one-pixel outline.
class RectangleShape : public QWidget {
public:
    explicit RectangleShape(QWidget* parent);
    void setBrushColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush = Qt::white;
};

// A label used as a drawing surface: drawings go to its canvas, which every repaint shows.
class CanvasLabel : public QLabel {
public:
    explicit CanvasLabel(QWidget* parent);
    // The picture to draw on, as large as the label, filled with its colour when first used.
    QPixmap& canvas();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixels;
};

// The font a control asks for: a family name or an X logical font description, with a
// height that is a character height in pixels when negative, a cell height when positive.
// Missing families fall back to an installed serif face.
QFont describedFont(const QString& name, int height, bool bold);

// The picture `load` gives for `name`; on a screen of pixel ratio above 1, its drawing at
// twice the scale where there is one, marked so that it covers the same area of the window.
template <typename Load> QPixmap forPixelRatio(const QString& name, qreal pixelRatio, Load load)
{
    if (pixelRatio > 1) {
        QPixmap doubled = load(registry::doubledName(name));
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2);
            return doubled;
        }
    }
    return load(name);
}

// Enables a timer without restarting its schedule when it is already running.
void enableTimer(QTimer& timer);

// The modal boxes of the program. Tests install their own answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button; returns once the user has closed it.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // An error the running command could not get past: true to go on, false to quit Tikomar.
    virtual bool goOnAfterError(QWidget* parent, const QString& text) = 0;
};

class MessageBoxDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    bool goOnAfterError(QWidget* parent, const QString& text) override;
};
