// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An empty window of Tikomar's shape: the same size, style and menu, nothing else. Tikomar's
// start-up is measured against it.
//   empty_window             the window alone
//   empty_window --series    and a series' clock: every 800 ms for 100 ticks, the rows that
//                            Tikomar's time bar gains are painted again in one flat colour, the
//                            least a tick of a series can cost

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Where Tikomar's gauge lies, and its clock.
constexpr QRect gaugeGeometry(831, 16, 120, 474);
constexpr int ticksPerSeries = 100;
constexpr int clockInterval = 800;
constexpr int barInset = 2;

// The gauge's place, painted flat; each tick asks for the rows that Tikomar's time bar changes
// within the gauge's frame.
class EmptyGauge : public QWidget {
public:
    explicit EmptyGauge(QWidget* parent) : QWidget(parent)
    {
        setGeometry(gaugeGeometry);
        setAttribute(Qt::WA_OpaquePaintEvent);
        clock.setInterval(clockInterval);
        connect(&clock, &QTimer::timeout, this, &EmptyGauge::tick);
        clock.start();
    }

    // Not inlined, so that a profile counts the ticks by its calls.
    Q_NEVER_INLINE void tick()
    {
        const int before = barTop(ticks);
        const int after = barTop(++ticks);
        update(barInset, std::min(before, after), width() - 2 * barInset,
               std::abs(after - before) + 1);
        if (ticks == ticksPerSeries)
            clock.stop();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(event->rect(), Qt::darkMagenta);
    }

private:
    int barTop(int ticks) const { return height() + barInset - ticks * height() / ticksPerSeries; }

    QTimer clock;
    int ticks = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(u"Fusion"_s);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(u"&Fichier"_s);
    for (const QString& command :
         {u"Niveau &précédent"_s, u"Niveau &suivant"_s, u"&Changer de joueur"_s, u"&Quitter"_s})
        file->addAction(command);
    window.menuBar()->addMenu(u"&Informations"_s)->addAction(u"&A propos ..."_s);
    auto* content = new QWidget;
    window.setCentralWidget(content);
    if (QApplication::arguments().contains(u"--series"_s))
        new EmptyGauge(content);
    window.resize(971, 518 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
