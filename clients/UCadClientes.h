#pragma once
// TFrmCadClientes: the client company record (module 24). The client's
// Pessoas row is the module dataset's; its legal-person data, observation,
// additional data, memos and PPP settings are detail datasets saved with it
// in one server transaction. Opening mode (the form's Tag before the first
// save): 1 an existing client, 2 a person found by the pre-check taking the
// client role, 0 a new person.
//
// The client's data is spread over the pages of PgcCliente: "Geral",
// "Comercial", "Financeiro", "Operacional" and "eSocial" (this unit and
// UCadClientesAbas.cpp). A page loads its lists when it is entered. The
// client's lists (UCliListas.h) take their places: the secondary activities
// and the contacts are inner tabs of "Geral", the contracts sit on
// "Financeiro", the others are pages between "Operacional" and "eSocial".

#include "core/UCadastro.h"
#include "core/UCertificadoLogo.h"
#include "core/UControlesCadastro.h"

#include "UCodigoCatalogo.h"

#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBMemo;
class DBLookupComboBox;
class MaskEdit;

class TFrmCadClientes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadClientes(QWidget* parent = nullptr);

    // A page of PgcCliente: its widget and its grid of labelled controls (a
    // label's row 2 * linha, its control's 2 * linha + 1).
    struct Pagina {
        QWidget* w;
        QGridLayout* g;
    };
    // Adds a page before "eSocial".
    Pagina AdicionaPagina(const char* sNome, const QString& sTitulo);

    QTabWidget* PgcCliente;
    QWidget* TbsGeral;
    QWidget* TbsComercial;
    QWidget* TbsFinanceiro;
    QWidget* TbsOperacional;
    QWidget* TbsESocial;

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
    // The main activity (Pess_Juridica.ID_CNAE) typed by its code.
    MaskEdit* EdCod_CNAE; // "9999-9-99;0; "
    QLabel* LbDsc_CNAE;
    QLabel* LbGrau_Risco; // "G.Risco"
    QLabel* LbRAT_CNAE;   // "RAT (%)"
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
    QTabWidget* PgcGeral;      // "Observação Geral", "CNAE Secundários", "Contatos", "Complementos"
    QWidget* TbsObservacao;
    QWidget* TbsComplementos;
    QLineEdit* EdUsuario;      // who created the client ("Complementos")
    QLineEdit* EdCadastro;     // when
    QLabel* LbEnviarEmail;     // "Enviar": mail to the e-mail
    QLabel* LbAbrirSite;       // "Abrir": the site in the browser
    QLabel* LbEnviarEmailFin;  // "Enviar": mail to the financial e-mail
    QLabel* LbPesqMunicipio;
    QLabel* LbPesqCNAE;
    QLabel* LbPesqMapa; // "Pesquisar Mapa": the address shown on the map
    DBCheckBox* DBCkbadmPublica;
    DBEdit* DBEdPct_RAT;

    // Comercial
    DBEdit* DBEdID_Midia;
    QLabel* LbDsc_Midia;
    QLabel* LbPesqMidia;
    DBLookupComboBox* LcbVendedor;
    DBLookupComboBox* LcbContatoCml;
    DBLookupComboBox* LcbGestor;
    DBLookupComboBox* LcbTabPreco;
    DBCheckBox* DBCkbBloqueado;
    DBMemo* DBMemoObs_Bloqueio;
    ClientDataSet* CdsVendedores;
    ClientDataSet* CdsContatos;
    ClientDataSet* CdsGestores;
    ClientDataSet* CdsTab_Precos;

    // Financeiro
    DBEdit* DBEdQtde_Func;
    QLabel* LbAlterar; // "Alterar": unlocks the closing day
    DBIndexComboBox* CmbVenc_APartir;
    DBIndexComboBox* CmbVenc_DiasUteis;
    DBIndexComboBox* CmbTipo_Empresa;
    DBEdit* DBEdID_Matriz;
    QLabel* LbNome_Matriz;
    QLabel* LbPesqMatriz;
    DBIndexComboBox* CmbTx_Adm;
    DBIndexComboBox* CmbAtendimento;
    QList<DBCheckBox*> DBCkbDeducoes; // ISS, IR, PCC, INSS
    DBCheckBox* DBCkbRecibo;
    DBCheckBox* DBCkbTributacao;

    // Operacional
    DBEdit* DBEdMes_Cronograma;
    DBEdit* DBEdMes_Periodico;
    DBEdit* DBEdMes_RelAnual;
    LogoPessoa Logo;
    DBLookupComboBox* LcbAreaAtuacao;
    ClientDataSet* CdsAreas_Atuacao;
    DBMemo* DBMemoAlerta_Atend;
    DBMemo* DBMemoAlerta_ASO;
    DBIndexComboBox* CmbCipa;
    DBDataPicker* DBDtpDta_Cipa;
    QList<DBCheckBox*> DBCkbAssinaturas; // Ass_MedCoord, Ass_MedExam, Ass_ProfTec
    DBCheckBox* DBCkbAproveit_Exame;
    // "Documentos Médicos" (kept hidden): per document (medical record,
    // physical examination, audiometry, referral slip, ASO) its kind, its
    // form model and, for the first three, its anamnesis configuration.
    QWidget* GbxDocumentos;
    QList<DBIndexComboBox*> CmbTiposDocumento;
    QList<DBIndexComboBox*> CmbModelosDocumento;
    QList<DBLookupComboBox*> LcbAnamneses;
    QList<ClientDataSet*> CdsAnamneses;
    DBLookupComboBox* LcbReprLegal;
    ClientDataSet* CdsReprLegal;
    DBIndexComboBox* CmbIni_Exposicao;
    DBIndexComboBox* CmbEx_Resultados;
    DBIndexComboBox* CmbSESMT_UnidAtend;
    DBEdit* DBEdAtend_Max_Dia;

    // eSocial
    DBIndexComboBox* CmbtpAmb;
    DBIndexComboBox* CmbfaixaFat;
    DBDataPicker* DBDtpdtInieSocial;
    DBIndexComboBox* CmbgerEveSocial;
    DBIndexComboBox* CmbgerEvS2230;
    DBIndexComboBox* CmbprocGerEveSocial;
    DBIndexComboBox* CmbeSocial;
    QPushButton* BtnWebService; // "Configuração Web Service"
    CertificadoPessoa Certificado;
    DBIndexComboBox* CmbTransmissor;
    DBEdit* DBEdID_Transmissor;
    QLabel* LbID_Transmissor;
    QLabel* LbNome_Transmissor;
    QLabel* LbPesqTransmissor;
    QLabel* LbProcuracao; // "Sobre Procuração Eletrônica" with "Clique aqui"

    ClientDataSet* CdsPess_Juridica;
    ClientDataSet* CdsPess_Obs;
    ClientDataSet* CdsCli_Ad;
    ClientDataSet* CdsCli_Obs;
    ClientDataSet* CdsCli_PPPCfg;
    ClientDataSet* CdsPess_Certs;
    DataSource* DsPess_Juridica;
    DataSource* DsCli_PPPCfg;
    DataSource* DsPess_Certs;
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
    // Leaving the copy list: every address must be valid ("E-mail inválido "
    // and the first that is not).
    void pSaiCopiaEmail();
    // Leaving a month of "Operacional": empty or 1 to 12.
    void pSaiMes(DBEdit* Edit);
    // "Alterar": the closing day unlocked after a confirmation.
    void LbAlterarClick();
    // Leaving the transmitter's id: a transmitter of the kind with a
    // certificate, or the field is refocused and the save refused.
    void pSaiTransmissor();
    void LbPesqMatrizClick();
    void LbPesqTransmissorClick();
    void BtnWebServiceClick();
    void LbPesqMapaClick();
    // Leaving the main activity's code: an emptied code clears the activity,
    // a changed one is looked up ("Código não encontrado. Favor digitar
    // novamente!").
    void pSaiCNAE();
    void LbPesqCNAEClick();
    // The page entered: its loading and the rights of its controls.
    void PgcClienteChange();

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
    void pCriaGeral();
    void pCriaComercial();
    void pCriaFinanceiro();
    void pCriaOperacional();
    void pCriaESocial();
    void pCarregaComercial();
    void pCarregaFinanceiro();
    void pCarregaOperacional();
    void pCarregaESocial();
    void pHabFinanceiro();
    void pHabOperacional();
    void pHabDocumentos();
    void pCriaDocumentos(const Pagina& p);
    void pCarregaDocumentos();
    static void pCarregaAnamnese(ClientDataSet* Lista, int iTipo);
    // The main activity of the id (0: none): code, description, risk grade
    // and rate; the revised rate is editable only beside a description.
    void pMostraCNAE(int iID);
    void pMostraComplementos();
    void pHabTransmissor();
    void pHabBloqueio();
    void pVisibilidadePaginas();
    // The eSocial tab's missing certificate and transmitter, when it was opened.
    void pValidaESocial();
    // The client's checks of every save (after the required fields).
    void pValidaCliente();
    ClientDataSet* fSatelite(const char* sNome, const char* sProvedor);
    void pAbreSatelite(ClientDataSet* Cds, int iID, void (*pPadroes)(ClientDataSet*));
    void pProtecao();
    void pPreencheEndereco(const QString& sCep);
    void pEnderecoExibido(bool bCobranca);

    // The pages loaded once.
    bool m_comercialCarregado = false;
    bool m_financeiroCarregado = false;
    bool m_operacionalCarregado = false;
    bool m_esocialCarregado = false;
    bool m_comercialBloqueado = false;
    int m_transmissorMostrado = -1;
    int m_modo = 0;
    bool m_liberado = false;
    QString m_doctoMostrado;
    QString m_doctoAntigo;
    QString m_cepMostrado;
    CodigoPesquisa m_municipio;
    std::unique_ptr<clients::CodigoCatalogo> m_cnae;
    CodigoPesquisa m_midia;
};

} // namespace vemo
