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
    // While `panel` shows, Tab walks its controls alone: those beneath it are covered.
    void setCoveringPanel(QWidget* panel) { coveringPanel = panel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeContent();
    // Whether Tab may stop on `control`: shown, enabled, and not covered by the panel.
    bool isTabStop(const QWidget* control) const;

    RectangleShape* background = nullptr;
    QWidget* contentArea = nullptr;
    QWidget* coveringPanel = nullptr;
    bool centred = false;
};
