#pragma once
// Package tool_nfse_3550308: the service-invoice batch tool of a provider
// seated in São Paulo. TFrmPrinc_NFe (the entry form, registered class)
// opens TFrmGera_NFe, which lists the invoices not sent yet and writes their
// RPS batch file (finance/URPS.h) into "RPS/ENVIO", marking them sent on the
// server, and TFrmProcesa_NFe, which reads the municipality's return file
// from "RPS/RETORNO" and sends the NF-e numbers to the server. Every form
// reads and writes through the package's own data module.

#include "finance/URPS.h"
#include "platform/packages/PackageForm.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBGrid;

// The company row the forms share.
struct EmpresaNFe {
    int ID_Empresa = 0;
    QString Nome_Empresa, Fantasia, CCM_NIT, MUNICIPIO;
    int Enquadramento = 0;
    int COD_MUNICIPIO = 0;
};

class TFrmGera_NFe : public PackageForm {
    Q_OBJECT
public:
    TFrmGera_NFe(const EmpresaNFe& Empresa, const QString& sEmpresa, QWidget* parent = nullptr);

    QComboBox* CmbTipo_Pesquisa; // "Lote Fatura", "Data Emissão", "Número RPS"
    QLabel* LbNumero;
    QLineEdit* EdNumInicial;
    QLineEdit* EdNumFinal;
    QDateEdit* DtpDta_Inicio;
    QDateEdit* DtpDta_Final;
    QDateEdit* Dta_Emissao; // "Data de cada RPS" (5 November 2010) until the user picks a date
    QLineEdit* EdCaminho;
    QLabel* LbSelecionar;
    QPushButton* BtnPesq_RPS;
    QPushButton* BtnGeraArquivo;
    ClientDataSet* CdsRPS;
    DBGrid* DBGridRPS;
    QLabel* LbQtde;
    QLabel* LbVlr_Total;
    QLabel* LbVlr_Liquido;
    QProgressBar* PrbGeracao;

    void BtnPesq_RPSClick();
    // Writes the batch; the file written (empty when nothing was).
    QString BtnGeraArquivoClick();

protected:
    void FormShow() override;

private:
    void pTipoPesquisa(int iTipo);
    void pListado(bool bListado);
    QList<finance::RPS> fLista();

    EmpresaNFe m_empresa;
};

class TFrmProcesa_NFe : public PackageForm {
    Q_OBJECT
public:
    TFrmProcesa_NFe(const EmpresaNFe& Empresa, const QString& sEmpresa, QWidget* parent = nullptr);

    QLineEdit* EdCaminho;
    QLabel* LbSelecionar;
    QPushButton* BtnProcessaArq;
    ClientDataSet* CdsNFe;
    DBGrid* DBGridNFe;
    QLabel* LbQtde;
    QLabel* LbTotalServicos;
    QLabel* LbTotalDevolucoes;
    QLabel* LbTotalISS;
    QLabel* LbTotalCretidos;
    QProgressBar* PrbProcessa;

    // A chosen file: refused unless its extension is exactly ".txt".
    void pEscolheArquivo(const QString& sArquivo);
    void BtnProcessaArqClick();

private:
    void pNovo();

    EmpresaNFe m_empresa;
};

class TFrmPrinc_NFe : public PackageForm {
    Q_OBJECT
public:
    TFrmPrinc_NFe();

    QLabel* LbModulo;
    QLabel* LbEmpresa;
    QPushButton* BtnGerarNFe;
    QPushButton* BtnImporta_NFeEmitidas;
    EmpresaNFe Empresa;

protected:
    void FormShow() override;
};

} // namespace vemo
