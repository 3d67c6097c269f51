#pragma once
// TFrmCadProspects: the prospect record (module 40), a company record
// (TFrmCadPessoaJuridica) whose role is "Prospect", opened by the module
// dispatcher after the person pre-check (from the main window or from the
// commercial desk). Besides what every company record has, a prospect keeps
// a client row (Cli_Ad, created with a client's defaults) with how it came to
// know the provider, its seller, commercial contact, price table and
// approximate number of employees; its secondary activities and contacts are
// links applied the moment they are added or removed.
//
// The seller, commercial-contact and price-table boxes hold only the
// prospect's own row until they are first dropped down; the author and the
// registration moment are on "Comercial", beside the main activity's risk
// degree and RAT.
//
// A seller who is neither the prospect's seller nor the company's commercial
// manager sees the commercial fields read only.

#include "clients/UCadPessoaJuridica.h"

namespace vemo {

class DBIndexComboBox;
class DBLookupComboBox;

class TFrmCadProspects : public TFrmCadPessoaJuridica {
    Q_OBJECT
public:
    explicit TFrmCadProspects(QWidget* parent = nullptr);

    QTabWidget* PgcProspect; // "Geral"
    QLabel* LbTipo_Pessoa;
    DBIndexComboBox* CmbTipo_Pessoa; // "Documento": CPF, CNPJ, CAEPF
    QWidget* TbsComercial;
    DBEdit* DBEdID_Midia;
    QLabel* LbDsc_Midia;
    QLabel* LbPesqMidia;
    DBLookupComboBox* CmbVendedor;
    DBLookupComboBox* CmbContatoCml;
    DBLookupComboBox* CmbTab_Preco;
    DBEdit* DBEdQtde_Func;
    QLabel* LbGrau_Risco; // "G.Risco" of the main activity
    QLabel* LbPct_RAT;    // "RAT"
    ClientDataSet* CdsCli_Ad;
    DataSource* DsCli_Ad;
    ClientDataSet* CdsVendedores;
    ClientDataSet* CdsContatosCml;
    ClientDataSet* CdsTab_Precos;

    // Whether the commercial fields are read only for the logged user.
    bool ComercialBloqueado() const { return m_bloqueado; }
    void pExcluiContato() override;

protected:
    void pAbreDetalhes() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pAtividadeMostrada(const clients::AtividadeCNAE& Atividade) override;
    void pColunasLista(ClientDataSet* Cds) override;

private:
    void pCriaComercial();
    // The seller, price-table and commercial-contact lists holding only the
    // prospect's own value (on show; the contacts again after the contacts
    // changed): the whole lists load when they are dropped down.
    void pListasDoProspect();
    void pContatoCmlDoProspect();
    void pRestricaoVendedor();

    QString m_doctoValidado;
    bool m_bloqueado = false;
    CodigoPesquisa m_midia;
};

} // namespace vemo
