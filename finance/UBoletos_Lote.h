#pragma once
// TFrmBoletos_Lote: the slips of an invoicing batch (module 68, "Boletos em
// Lote"). "Pesquisa" lists the batch's receivable instalments of the logged
// company (the server's title search, option 9) with their count and the
// sum of Vlr_Liquido, and turns into "Novo", which closes the list again.
// "Imprimir Boleto", "Enviar por E-mail" and "Salvar em PDF" run the slip
// form (TFrmGera_Boleto, modes 1, 2 and 3) over the whole list, with the
// run's progress below the list; the list comes back afterwards whatever
// became of the slips.

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBGrid;

class TFrmBoletos_Lote : public FormBase {
    Q_OBJECT
public:
    explicit TFrmBoletos_Lote(QWidget* parent = nullptr);

    QLabel* LbEmpresa;
    QLineEdit* EdID_LoteFatura;
    QPushButton* BtnPesquisa;  // "Pesquisa" or "Novo"
    DBGrid* DBGridTitulos;
    ClientDataSet* CdsTitulos;
    QLabel* LbQuantidade;
    QLabel* LbTotal;
    QPushButton* BtnImprimir;
    QPushButton* BtnEmail;
    QPushButton* BtnPdf;
    QProgressBar* PrgBoletos;

    void BtnPesquisaClick();
    // Runs the slip form over the list in mode iModo (1 print, 2 e-mail,
    // 3 PDF).
    void pGeraBoletos(int iModo);

protected:
    void FormShow() override;

private:
    void pEstado();
    void pColunas();
};

} // namespace vemo
