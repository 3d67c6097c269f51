#pragma once
// TFrmCAT: the work-accident notice (CAT, module 322) of an employee of a
// client company, on the row of TDM1.CdsCAT that the employee record has
// appended or positioned: the accident, the place of the accident
// (CAT_Ad), the medical attendance (CAT_Atestado), the injured body parts
// with their side and the causing agents, and, for a stored notice, its
// S-2210 event rows through the shared event editor.
//
// The notice and its four lists are saved together in one server
// transaction; the first save of a notice reported to eSocial carries the
// event command ("e", event 2210, kind 1) as the owner data of that apply,
// so the S-2210 row is created with it or not at all.

#include "UCATRegras.h"

#include "core/UCadastro.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTimeEdit;

namespace vemo {

class DBCheckBox;
class DBComboBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;

class CodigoLista;

// The employee the notice belongs to, as the opener's current link row
// gives it.
struct ContextoCAT {
    int cliente = 0;
    int funcionario = 0;
    int local = 0;
    int admissao = 0;
    int ocupacao = 0;
    QString nomeCliente;
    QString nomeFuncionario;
};

class TFrmCAT : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCAT(QWidget* parent = nullptr);
    ~TFrmCAT() override;

    // Set by the opener before the show.
    ContextoCAT Contexto;

    QLineEdit* EdNome_Empresa;
    QLineEdit* EdNome_Funcionario;
    QTabWidget* PgcCAT;
    QWidget* TabShtAcidente;
    QWidget* TabShtLocal;
    QWidget* TabShtAtestado;
    QWidget* TabShtEvento; // "Evento S-2210": hidden while the notice is new

    // The accident.
    DBEdit* DBEdnrCat;
    DBIndexComboBox* CmbtpCat;
    DBDataPicker* DtpDta_Emissao;
    DBDataPicker* DtpdtAcid;
    QTimeEdit* TmehrAcid;
    QLineEdit* EdhrsTrabAntesAcid;
    DBEdit* DBEdtpAcid;
    DBLookupComboBox* LcbCodAcidTrab;
    DBEdit* DBEdcodSitGeradora;
    DBLookupComboBox* LcbSitGeradora;
    DBCheckBox* CkbindCatObito;
    DBDataPicker* DtpdtObito;
    DBIndexComboBox* CmbindComunPolicia;
    DBIndexComboBox* CmbiniciatCAT;
    DBDataPicker* DtpdtCatOrig;
    DBEdit* DBEdnrRecCatOrig;
    DBEdit* DBEdcodCNES;

    // The injured body parts and the causing agents.
    QTabWidget* PgcListas;
    QWidget* TabShtAgentes;
    ClientDataSet* CdsCAT_ParteAtiginda;
    ClientDataSet* CdsCAT_AgenteCausador;
    DBGrid* GridParteAtiginda;
    DBGrid* GridAgenteCausador;
    QPushButton* BtnInParteAtiginda;
    QPushButton* BtnExParteAtiginda;
    QPushButton* BtnInAgenteCausador;
    QPushButton* BtnExAgenteCausador;

    // The place of the accident.
    ClientDataSet* CdsCAT_Ad;
    QComboBox* CmbtpLocal;
    DBEdit* DBEddscLocal;
    DBEdit* DBEdcodAmb;
    DBComboBox* CmbTipo_End;
    DBEdit* DBEddscLograd;
    DBEdit* DBEdnrLograd;
    DBEdit* DBEdcomplemento;
    DBEdit* DBEdbairro;
    DBEdit* DBEdcep;
    DBEdit* DBEdcodMunic;
    QLineEdit* EdNomeMunicipio;
    QLabel* LbPesqMunicipio; // "Pesquisar" of the municipality
    DBComboBox* CmbUF;
    DBIndexComboBox* CmbtpInscLocalAcid;
    QLabel* LbnrInscLocalAcid;
    QLabel* LbInsc_Obrig;
    DBEdit* DBEdnrInscLocalAcid;
    DBLookupComboBox* LcbPais;
    DBEdit* DBEdcodPostal;
    DBMemo* DBMemoObsLocal;

    // The attendance.
    ClientDataSet* CdsCAT_Atestado;
    DBDataPicker* DtpdtAtendimento;
    QTimeEdit* TmehrAtendimento;
    DBIndexComboBox* CmbindInternacao;
    DBEdit* DBEddurTrat;
    DBIndexComboBox* CmbindAfast;
    DBEdit* DBEddscLesao;
    DBLookupComboBox* LcbNatLesao;
    DBEdit* DBEdcodCID;
    QLineEdit* EdDscCID;
    QLabel* LbPesqCID; // "Pesquisar" of the CID-10
    QLineEdit* EdCID_Nexo;
    DBMemo* DBMemodscCompLesao;
    DBMemo* DBMemodiagProvavel;
    DBMemo* DBMemoObsAtestado;
    DBCheckBox* CkbASO_Externo;
    DBLookupComboBox* LcbMedico;
    DBEdit* DBEdnmEmit;
    DBIndexComboBox* CmbideOC;
    DBEdit* DBEdnrOc;
    DBComboBox* CmbufOC;

    // The stored row's names until each catalogue is loaded, the catalogues.
    ClientDataSet* CdsDetalhes;
    ClientDataSet* CdsCodAcidTrab;
    ClientDataSet* CdsSitGeradora;
    ClientDataSet* CdsNatLesao;
    ClientDataSet* CdsPaises;
    ClientDataSet* CdsMedicos;

    // The S-2210 event rows.
    DBGrid* GridEventos;
    QPushButton* BtnInEvento;
    QPushButton* BtnEdEvento;

    void pCombos();
    void BtnInParteAtigindaClick();
    void BtnInAgenteCausadorClick();
    void BtnExParteAtigindaClick();
    void BtnExAgenteCausadorClick();
    void pAbreEventos();
    void pEditaEvento(bool bIncluir);
    void DBEdcodCIDExit();
    void LbPesqCIDClick();
    // The event command of the first save ("" when none is sent).
    QString fComando() const;

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;
    void pRegistroGravado() override;
    void FormClose() override;

private:
    void pAbreDetalhe(ClientDataSet* Cds);
    void pCamposDetalhes();
    void pHabListas();
    void pHabEventos();
    void pAdicionaLinhas(ClientDataSet* Lista, ClientDataSet* Catalogo, qint16 iModulo, const QString& sTitulo,
                         const char* sCampoID, const char* sCampoCodigo, const char* sCodigoCatalogo,
                         const char* sCampoDescricao);
    void pAbreAgentes();
    void pHoraAlterada(QTimeEdit* Hora, ClientDataSet* Cds, const char* sCampo);
    void pMostraHora(QTimeEdit* Hora, ClientDataSet* Cds, const char* sCampo);
    void pMedico();
    void pMascaraInscricao();
    void pLigaPares();
    int IDCAT() const;

    QList<CodigoLista*> m_pares;
    QString m_ultimoCID; // the last accepted CID-10 code
    QString m_dscCID;    // its description
    bool m_cidPesquisado = false; // the code was picked in the search: its description is known
    QString m_cepPesquisado; // the last postal code looked up
    int m_eSocialCliente = 1;
    int m_empresaCliente = 0;
    bool m_mostrando = false;
    ClientDataSet* m_cat = nullptr; // the module dataset whose apply hook the form holds
    std::function<void(ClientDataSet&, QVariant&)> m_antesAplicar;
};

} // namespace vemo
