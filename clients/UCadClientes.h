#pragma once
// TFrmCadClientes: the client company record (module 24). The client's
// Pessoas row is the module dataset's; its legal-person data, observation,
// additional data, memos and PPP settings are detail datasets saved with it
// in one server transaction. Opening mode (the form's Tag before the first
// save): 1 an existing client, 2 a person found by the pre-check taking the
// client role, 0 a new person.

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"

class QLabel;
class QRadioButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBIndexComboBox;
class DBMemo;
class DBLookupComboBox;

class TFrmCadClientes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadClientes(QWidget* parent = nullptr);

    DBEdit* DBEdNome;
    DBEdit* DBEdFantasia;
    DBEdit* DBEdNro_Docto;
    DBEdit* DBEdIE_RG;
    DBEdit* DBEdCod_Cliente;
    DBEdit* DBEdCCM_NIT;
    DBEdit* DBEdTipo_End;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdComplemento;
    DBEdit* DBEdBairro;
    DBEdit* DBEdCod_Municipio;
    QLabel* LbNome_Municipio;
    DBEdit* DBEdCep;
    DBEdit* DBEdUF;
    DBEdit* DBEdFone1;
    DBEdit* DBEdFone2;
    DBEdit* DBEdEmail;
    DBEdit* DBEdSite;
    DBLookupComboBox* CmbRegiao;
    ClientDataSet* CdsRegioes;
    DBEdit* DBEdID_CNAE;
    QLabel* LbDsc_CNAE;
    DBEdit* DBEdEmail_Financeiro;
    DBEdit* DBEdDia_Fechamento;
    DBEdit* DBEdDia_Vencimento;
    DBIndexComboBox* CmbEnquadramento;
    DBIndexComboBox* CmbTipo_Sociedade;
    QLabel* LbLibera;
    QRadioButton* RbFaturamento; // the address controls show the main address
    QRadioButton* RbCobranca;    // ... or the billing one (Pess_Juridica)
    DBMemo* DBMemoEmail_Copia; // Cli_Obs.Email_Financeiro
    DBMemo* DBMemoObs;         // Pess_Obs.Obs // "Libera alteração" / "Proteger Campos"

    ClientDataSet* CdsPess_Juridica;
    ClientDataSet* CdsPess_Obs;
    ClientDataSet* CdsCli_Ad;
    ClientDataSet* CdsCli_Obs;
    ClientDataSet* CdsCli_PPPCfg;
    DataSource* DsPess_Juridica;
    DataSource* DsCli_Ad;
    DataSource* DsCli_Obs;
    DataSource* DsPess_Obs;

    int Modo() const { return m_modo; }
    bool Liberado() const { return m_liberado; }
    // The "Libera alteração" link pressed.
    void LbLiberaClick();
    // Leaving the postal code: a code other than the one shown fills the
    // address (the server's table when the setting Pesq_CEP is 1, else the
    // web service).
    void pSaiCep();
    // Leaving an e-mail: a bad address refocuses it ("E-mail inválido.").
    void pSaiEmail(DBEdit* Edit);

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pAntesConfirmar() override;
    void pRegistroGravado() override;
    void pRegistroSalvo() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClientDataSet* fSatelite(const char* sNome, const char* sProvedor);
    void pAbreSatelite(ClientDataSet* Cds, int iID, void (*pPadroes)(ClientDataSet*));
    void pProtecao();
    void pPreencheEndereco(const QString& sCep);
    void pEnderecoExibido(bool bCobranca);
    // The phone's mask chosen by its digits (fMaskTelefone).
    void pMascaraFone(DBEdit* Fone);

    int m_modo = 0;
    bool m_liberado = false;
    QString m_doctoMostrado;
    QString m_doctoAntigo;
    QString m_cepMostrado;
    CodigoPesquisa m_municipio;
    CodigoPesquisa m_cnae;
};

} // namespace vemo
