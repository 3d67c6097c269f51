#pragma once
// Package rpt_company_report: employee identification labels on Pimaco 6082
// sheets (Letter, 14 labels of 33,9 mm x 101,6 mm in two columns of seven),
// one label per admission without dismissal. TFrmImpressao starts it;
// TFrmImpressEtiqueta6082 chooses the positions of the first sheet (for a
// sheet partly used already); TQRFrmListPimaco6082 prints. The package reads
// through the package data module, on the logged user's session.

#include "platform/packages/PackageForm.h"

#include <QList>
#include <QVector>

class QLabel;
class QPushButton;
class QToolButton;

namespace vemo {
class ClientDataSet;
class Report;
} // namespace vemo

namespace vemo::packs {

class TQRFrmListPimaco6082 : public PackageForm {
    Q_OBJECT
public:
    // The positions chosen for the first sheet (none: every position).
    explicit TQRFrmListPimaco6082(const QList<int>& Posicoes);
    ~TQRFrmListPimaco6082() override;

    Report* QuickRep1;
    ClientDataSet* CdsFunciona;

    // Reads the employees; their count.
    int fCarregaFuncionarios();

private:
    QList<int> m_posicoes;
    QList<QVector<int>> m_folhas;
    int m_folha = -1;
};

class TFrmImpressEtiqueta6082 : public PackageForm {
    Q_OBJECT
public:
    TFrmImpressEtiqueta6082();
    ~TFrmImpressEtiqueta6082() override;

    QToolButton* SpeedButton[14];
    QLabel* Label[14];
    QLabel* LbMarcarTodos;
    QLabel* LbDesmarcarTodos;
    QPushButton* BtnVisualizar;
    QPushButton* BtnImprimir;
    QPushButton* Button3;
    int i_Marcados = 0;

    void pEtiqueta(int iPosicao);
    void pMarcarTodos(bool bMarca);
    QList<int> Posicoes() const;
    // Preview (bImprimir false) or print of the sheets.
    void pVisualizar(bool bImprimir);
};

class TFrmImpressao : public PackageForm {
    Q_OBJECT
public:
    TFrmImpressao();
    ~TFrmImpressao() override;

    QPushButton* Button1;
};

} // namespace vemo::packs
