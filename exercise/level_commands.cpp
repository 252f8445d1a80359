#include "exercise/levels.h"
#include "ui/unit1.h"

#include <QLineEdit>
#include <QPushButton>

void TForm1::MenuItem6Click()
{
    changerDeNiveau(-1);
}

void TForm1::MenuItem7Click()
{
    changerDeNiveau(+1);
}

void TForm1::changerDeNiveau(int step)
{
    if (step < 0 ? jeu.niveau <= levels::firstLevel : jeu.niveau >= levels::lastLevel)
        return;
    const int left = jeu.niveau;
    jeu.niveau += step;
    Edit1->setEnabled(false);
    BitBtn5->setEnabled(false);
    enregistrerSerie(left);
    jouer();
}
