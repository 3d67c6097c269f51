#pragma once
// The rules of the physical examination tab, without a screen: the blood
// pressure class, the body-mass index with its class, and the texts and
// colours of both classes and of the tab's fixed lists.

#include <QColor>
#include <QStringList>

namespace vemo::clinic {

// The blood pressure class (1 to 8) of a systolic value S above 0 and a
// diastolic value D (0 allowed): below 90 systolic is low (1); both values in
// one band give that band (2 optimal, 3 normal, 4 borderline, 5 to 7 stages 1
// to 3); 140 systolic or more over a diastolic below 90 is isolated systolic
// (8). When the two values fall in different bands the higher band decides:
// 118/95 is stage 1 (5), 135/95 stage 1 (5), 125/130 stage 3 (7).
int fClassePA(int iSistolica, int iDiastolica);
// The class texts, by class 0 to 8 ("Sem Classificação" ...).
QStringList fItensClassePA();
// The class colour; invalid (the window text's) for class 0 or an unknown one.
QColor fCorClassePA(int iClasse);

// Weight / height², rounded to two decimals; 0 when either is not above 0.
double fIMC(double dPeso, double dAltura);
// The body-mass class: 0 for an index not above 0; below 18.5 is 1, then 2
// up to 25, 3 up to 30, 4 up to 35, 5 up to 40, 6 from 40 (each lower bound
// included).
int fClasseIMC(double dIMC);
QStringList fItensClasseIMC();
QColor fCorClasseIMC(int iClasse);
// What a class means, shown under the index (empty for class 0).
QString fExplicacaoIMC(int iClasse);

// The fixed lists stored as their item index.
QStringList fItensBiotipo();
QStringList fItensClasseDCV();
QStringList fItensFreqBebAlcoolica();

} // namespace vemo::clinic
