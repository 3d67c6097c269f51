#pragma once
// Package rpt_annual_report: the PCMSO annual report of a client company or
// one of its workplaces over twelve months. TFrmPrinc_RelAnual chooses the
// client, the place, the period and the exams' origin and reads the figures
// (URelAnualRegras); TQRFrm_RelAnual prints cover, company page, the NR-7
// page and the exam table with the coordinating doctor's signature.

#include "packages/tools/URelAnualRegras.h"

#include "platform/packages/PackageForm.h"

#include <QVariantMap>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {
class ClientDataSet;
class CompositeReport;
class Report;
} // namespace vemo

namespace vemo::packs {

// The figures of one generation.
struct DadosRelAnual {
    QVariantMap Empresa; // the client's (or workplace's) data for the company page, by lower-case column name
    QString sEmpresaElaboracao;
    QDate dInicio, dFim;
    ContagemRelAnual Contagem;
    QList<ExameRelAnual> Exames;
    QByteArray Logo;
};

class TQRFrm_RelAnual : public PackageForm {
    Q_OBJECT
public:
    explicit TQRFrm_RelAnual(const DadosRelAnual& Dados);
    ~TQRFrm_RelAnual() override;

    CompositeReport* QRCompositeReport1;
    Report* QRCapa;
    Report* QREmpresa;
    Report* QRNorma;
    Report* QRExames;
    ClientDataSet* CdsExames;

private:
    DadosRelAnual m_dados;
};

class TFrmPrinc_RelAnual : public PackageForm {
    Q_OBJECT
public:
    TFrmPrinc_RelAnual();
    ~TFrmPrinc_RelAnual() override;

    QLabel* LbTitulo;
    QLineEdit* EdCod_Cliente;
    QLabel* LbPesquisa;
    QLineEdit* EdNome_Cliente;
    QLineEdit* EdCNPJ_Cliente;
    QComboBox* DBLkpCmbLocal;
    QDateEdit* DtpDta_Inicio;
    QDateEdit* DtpDta_Final;
    QComboBox* CmbOrigAtend;
    QLineEdit* EdMaiorM;
    QLineEdit* EdMaiorF;
    QLineEdit* EdMaiorT;
    QLineEdit* EdMenorM;
    QLineEdit* EdMenorF;
    QLineEdit* EdMenorT;
    QPushButton* BtnGerar;
    QPushButton* BtnImprimir;
    ClientDataSet* CdsLocais;

    void pSaiCodCliente();
    void pGerar();
    void pImprimir();
    const DadosRelAnual& Dados() const { return m_dados; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void pCarregaLocais();
    void pPeriodoPCMSO(int iLocal);
    void pEstado();
    int m_idCliente = 0;
    int m_idEmpresa = 1;
    QString m_codAceito;
    bool m_gerado = false;
    DadosRelAnual m_dados;
};

} // namespace vemo::packs
