#pragma once
// TFrmCadEmpresas: the provider's own companies (module 200): identity and
// addresses, commercial responsibles, attendance hours and taxes, the number
// of the last service invoice, the logo in the file store, the eSocial
// certificate, and the printed form of each document slot and the
// questionnaire of each anamnesis kind.
//
// A company is a Pessoas row (Empresa 1) with its rows in Pess_Juridica,
// Pess_Obs, Emp_Cfg and Pess_Certs; they are saved with it in one server
// transaction. Modes (the form's own, beside the kit's saved flag): 0 a new
// company, 1 an existing one, 2 an existing person becoming a company (the
// person pre-check found it). The first save of modes 0 and 2 sends the owner
// data "I<id>;", with which the server starts the company's counters.

#include "core/UCadastro.h"
#include "core/UCertificadoLogo.h"
#include "core/UControlesCadastro.h"

#include "platform/data/DataPacket.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;
class DBCheckBox;
class Field;

// --- Rules without widgets -----------------------------------------------------------------

// The rows of one document slot of Pack_Cfg (ID_Pack, ID_Form, Descricao),
// by form number: what its choice list offers, keyed by ID_Form.
DataPacket fModelosSlot(const DataPacket& Modelos, int iSlot);
// Whether the service-invoice button may be enabled: the company has its id
// (mode 1 or 2), the user holds its resource, the municipality code is set
// and the company uses electronic invoices (NFe 0).
bool fHabilitaNFe(int iModo, bool bSemDireito, const Field* Cod_Municipio, const Field* NFe);
// The collection address is empty: street and district blank, no
// municipality, no postal code.
bool fCobrancaVazia(const ClientDataSet* Juridica);
// A company with a street and an empty collection address: the billing
// address goes to the collection address (Pess_Juridica put in edit).
// Returns whether it copied.
bool pCopiaEnderecoCobranca(const ClientDataSet* Empresa, ClientDataSet* Juridica);

// A document slot of the company settings.
struct SlotDocumento {
    int iPack;            // ID_Pack
    const char* sCampo;   // its Emp_Cfg column
    const char* sRotulo;  // the caption of its choice
    bool bVisivel;        // offered on the documents page (else kept hidden)
};
const QList<SlotDocumento>& fSlotsDocumento();

class TFrmCadEmpresas : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadEmpresas(QWidget* parent = nullptr);

    int Modo() const { return m_modo; }

    QTabWidget* PgcEmpresas;
    QWidget* TbsGeral;
    QWidget* TbsComercial;
    QWidget* TbsDocumentos;
    QWidget* TbsDocBase;     // base-document choices: never shown
    QWidget* TbsConfiguracoes;
    QWidget* TbsESocial;

    // Geral
    DBEdit* DBEdNome;
    DBEdit* DBEdFantasia;
    QLabel* LbNro_Docto;
    DBEdit* DBEdNro_Docto;
    QLabel* LbIE_RG;
    DBEdit* DBEdIE_RG;
    QLabel* LbCCM_NIT;
    DBEdit* DBEdCCM_NIT;
    QComboBox* CmbEnquadramento;
    QComboBox* CmbTipo_Sociedade;
    DBEdit* DBEdcodCNES;
    QRadioButton* RbFaturamento;
    QRadioButton* RbCobranca;
    QLabel* LbCep;
    DBEdit* DBEdCep;
    DBLookupComboBox* CmbTipo_End;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdComplemento;
    DBEdit* DBEdBairro;
    DBEdit* DBEdCod_Municipio;
    QLabel* LbMunicipio;
    QLabel* LbPesquisarMunicipio; // "Pesquisar": the municipalities' search
    QLabel* LbPesquisarMapa;      // "Pesquisar Mapa"
    DBLookupComboBox* CmbUF;
    DBLookupComboBox* LcbRegiao;
    DBEdit* DBEdFone1;
    DBEdit* DBEdFone2;
    DBEdit* DBEdEmail;
    DBEdit* DBEdSite;
    QLabel* LbEnviar; // "Enviar": mail to the e-mail
    QLabel* LbAbrir;  // "Abrir": the web site
    DBMemo* DBMemoObs;
    QLabel* ImgLogo;        // the logo, 127 x 83; a click changes it
    QLabel* ImgTrabalho;    // the picture being loaded (hidden)
    QLabel* LbExcluirLogo;  // "Excluir"

    // Comercial
    DBLookupComboBox* LcbGerenteCml;
    DBLookupComboBox* LcbRespPosVenda;
    DBLookupComboBox* LcbRespAgendamento;
    DBEdit* DBEdPct_ComImplant;
    DBEdit* DBEdPct_ComRenova;

    // Configuração de Documentos (and the hidden base-document page)
    QList<DBLookupComboBox*> CmbModelos;   // one per slot of fSlotsDocumento()
    QList<DBIndexComboBox*> CmbTipos;      // Tipo_PPRA, Tipo_PCMAT, Tipo_LTCAT, Tipo_PCMSO
    DBLookupComboBox* LcbAnamProntuario;
    DBLookupComboBox* LcbAnamExFisico;
    DBLookupComboBox* LcbAnamAudio;
    QList<QLabel*> LbCadastroAnam;         // the three "Cadastro" links
    DBLookupComboBox* LcbRespTecnico;

    // Configurações Gerais
    QLabel* LbNro_NF;
    QLineEdit* EdNro_NF;
    DBCheckBox* DBCkbNFe;
    DBCheckBox* DBCkbTipo_NF;
    QPushButton* BtnNFe;    // "Configurações NF-e"
    DBLookupComboBox* LcbCodServico;
    QLabel* LbCadastroCodServico; // "Cadastro": the service codes' search
    DBIndexComboBox* CmbBaixa_Cheque;
    DBEdit* DBEdMasc_PlaContas;

    // eSocial
    QComboBox* CmbTipo_Certificado;
    DBEdit* DBEdNome_Arquivo;
    DBEdit* DBEdSenha;
    QLabel* LbSenha;
    QLabel* LbSelecionar;   // "Selecionar": the .pfx file

    // The company's rows.
    ClientDataSet* CdsPess_Juridica;
    ClientDataSet* CdsPess_Obs;
    ClientDataSet* CdsEmp_Cfg;
    ClientDataSet* CdsPess_Certs;
    // The company's counter of its last service invoice (Nro_Seq, 'Cod_NF'):
    // the number typed in EdNro_NF is saved with the company, in its
    // transaction.
    ClientDataSet* CdsNro_NF;
    DataSource* DsPess_Juridica;
    DataSource* DsPess_Obs;
    DataSource* DsEmp_Cfg;
    DataSource* DsPess_Certs;
    // Lookup lists.
    ClientDataSet* CdsRegioes;
    ClientDataSet* CdsGerenteCml;
    ClientDataSet* CdsRespPosVenda;
    ClientDataSet* CdsRespAgendamento;
    ClientDataSet* CdsRespTecnico;
    ClientDataSet* CdsTab_CodServico;
    QList<ClientDataSet*> CdsAnamneses;    // kinds 0, 1, 2
    QList<ClientDataSet*> CdsModelos;      // one per slot

    // "Faturamento" (false) or "Cobrança" (true): which row the address
    // controls edit.
    void pEnderecoCobranca(bool bCobranca);
    void PgcEmpresasChange();
    // The logo: choose a JPEG file, fit it, store it; delete it.
    void ImgLogoClick();
    void LbExcluirLogoClick();
    // The certificate file (.pfx).
    void LbSelecionarClick();
    void pHabCertificado();
    void pHabNFe();
    void BtnNFeClick();
    // Leaving the postal code: a code other than the one shown fills the
    // address.
    void pSaiCep();
    void LbPesquisarMunicipioClick();
    void LbPesquisarMapaClick();
    void LbEnviarClick();
    void LbAbrirClick();
    void LbCadastroCodServicoClick();
    // A "Cadastro" link of a questionnaire kind (0, 1, 2).
    void pCadastroAnamnese(int iTipo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;
    void pValidaRegistro() override;
    void FormClose() override;

private:
    int fIdEmpresa() const;
    void pAbreDetalhe(ClientDataSet* Cds, const char* sCampo);
    void pInsereEmp_Cfg();
    void pPreencheModelos();
    void pCarregaAnamneses();
    void pCarregaLista(ClientDataSet* Lista, const QString& sSQL);
    void pMostraMunicipio();
    void pHabLinks();
    void pFormatosEmp_Cfg();
    void pRecarregaEmpresaLogada();

    CodigoPesquisa m_municipio;
    CertificadoPessoa m_certificado;
    LogoPessoa m_logo;
    int m_modo = 0;
    bool m_semDireitoEdicao = false;
    bool m_semDireitoNFe = false;
    bool m_nroNFCarregado = false;
    int m_nroNF = 0;
    QString m_cepLembrado;
    QString m_cnpjLembrado;
    std::function<void(ClientDataSet&, QVariant&)> m_antesAplicar;
};

} // namespace vemo
