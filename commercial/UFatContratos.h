#pragma once
// TFrmFatContratos: the contract invoicing (module 62). The clients and
// partners whose contracts are due under a periodicity and a day or date
// filter are listed (fPesq_CliCobrancas); the user drops rows, outputs their
// financial statements from the panel at the right (UDemoFinanceiro) and asks
// the server to invoice the whole list in one batch (fFaturarContratos), whose
// invoices or receipts are then listed with their totals.

#include "UFatPedidos.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBGrid;

class TFrmFatContratos : public TFrmFaturamento {
    Q_OBJECT
public:
    explicit TFrmFatContratos(QWidget* parent = nullptr);
    ~TFrmFatContratos() override;

    QLabel* LbModFatContratos;
    QComboBox* CmbFatura;
    QComboBox* CmbPeriodicidade;
    QComboBox* CmbPorDia;
    QLineEdit* EdDiaInicial;
    QLineEdit* EdDiaFinal;
    QLabel* LbDias;
    QLineEdit* EdDias;
    QLineEdit* EdCod_Cliente;
    QLineEdit* EdNome_Cliente;
    QLabel* LbPesquisar;
    DBGrid* DBGridCli;
    // The statement panel.
    QWidget* PnlDemonstrativo;
    QLabel* LbDemonstrativo; // "<<" / ">>"
    QWidget* PnlBotoesDemo;
    QPushButton* BtnSal_Imprimir;
    QPushButton* BtnSal_PDF;
    QPushButton* BtnSal_Email;

    ClientDataSet* CdsCli_Cobrancas;

    void BtnPesquisaClick() override;
    void BtnFaturarClick() override;
    // The three statement buttons (0 print, 1 PDF, 2 e-mail).
    void BtnSal_PDFClick(int iSaida);
    int IdCliente() const { return m_idCliente; }

protected:
    void FormShow() override;
    void FormClose() override;
    void pHabFiltros(bool bHab) override;

private:
    void pPeriodicidade();
    void pPesquisa();
    void pNovaPesquisa();
    void pPainelDemo(bool bVisivel, bool bExpandido);
    void EdCod_ClienteExit();
    void LbPesquisarClick();
    int m_idCliente = 0;
    QDate m_hoje;
};

} // namespace vemo
