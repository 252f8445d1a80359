// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class RectangleShape;

// The window below its menu: the painted background over all of it, and the content (the three
// layers) at the size of the layout. The content stands at the top-left corner, so that an
// enlarged window shows the background around it; maximised or in full screen, in the middle.
class WindowClient : public QWidget {
    Q_OBJECT

public:
    explicit WindowClient(QWidget* parent);

    QWidget* content() const { return contentArea; }
    void setCentred(bool centred);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeContent();

    RectangleShape* background = nullptr;
    QWidget* contentArea = nullptr;
    bool centred = false;
};
