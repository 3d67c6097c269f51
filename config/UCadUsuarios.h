#pragma once
// TFrmCadUsuarios: the users' register (module 201). A user is a person of
// Pessoas whose Usuario holds the user type; around that row the form keeps
// the login settings (Usu_Cfg), personal data (Pess_Fisica, Pess_Obs), the
// employment data (Usu_Ad), the regulated professions (Prof_Cfg) and the
// companies the user may log on to or reach (Usu_Empresas) with a doctor's
// week at each logon company (Usu_MedHorario).
//
// Modes (the dispatcher leaves the module dataset in one of three states):
// 0 a new person, 2 an existing person made a user (both become 1 after the
// first save), 1 editing a user. The user row and its satellite rows are
// applied in one server transaction by Confirmar; passwords never come back
// from the server: a new user's password (modes 0 and 2) and a supervisor's
// reset of another user's password go to TDMUsuarios.fDefine_Senha, a user's
// own change to fAltera_Senha with the current password. The server checks
// the rights of module 201 and the maintenance user's locked record itself.

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"

#include <QList>

class QGridLayout;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace vemo {

class PaginaComissoes;
class DBLookupComboBox;
class DBImage;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBMemo;
class DBRadioGroup;
class MaskEdit;

namespace clients {
class ControleCBO;
}

class TFrmCadUsuarios : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadUsuarios(QWidget* parent = nullptr);

    // The satellite datasets of the user (providers of TDMUsuarios).
    ClientDataSet* CdsUsu_Cfg;
    ClientDataSet* CdsPess_Fisica;
    ClientDataSet* CdsPess_Obs;
    ClientDataSet* CdsProf_Cfg;
    ClientDataSet* CdsUsu_Ad;
    ClientDataSet* CdsUsu_Empresas;
    ClientDataSet* CdsUsu_MedHorario;
    ClientDataSet* CdsUsu_PgtoTSeg;
    ClientDataSet* CdsUsu_PgtoMed;
    DataSource* DsUsu_Cfg;
    DataSource* DsPess_Fisica;
    DataSource* DsPess_Obs;
    DataSource* DsProf_Cfg;
    DataSource* DsUsu_Ad;
    DataSource* DsUsu_Empresas;
    DataSource* DsUsu_MedHorario;
    DataSource* DsUsu_PgtoTSeg;
    DataSource* DsUsu_PgtoMed;

    DBEdit* DBEdNome;
    DBEdit* DBEdNro_Docto;
    DBEdit* DBEdEmail;
    QTabWidget* PgcUsuarios;
    QWidget* TsGeral;
    QWidget* TsDadosPessoais;
    QWidget* TsAgenda;
    QWidget* TsEmpresasLogon;
    QWidget* TsEmpresasClientes;

    // Page "Geral": login block, type, status, partner, professions.
    QLineEdit* EdUsuario;
    QLabel* LbSenha; // "Senha Atual", "Senha" for a new login
    QLineEdit* EdSenha;
    QLineEdit* EdNova_Senha;
    QLineEdit* EdConfirma_Senha;
    QPushButton* BtnAlterarSenha;
    DBCheckBox* DBCkbAlt_Senha;
    DBCheckBox* DBCkbSenha_Expira;
    DBDataPicker* DtpDta_Expiracao;
    DBRadioGroup* RgTipo;
    DBRadioGroup* RgStatus;
    DBMemo* DBMemoObs_Bloqueio;
    QLabel* LbParceiro;
    DBEdit* DBEdID_Parceiro;
    QLabel* LbNomeParceiro;
    QLabel* LbPesquisarParceiro;
    DBCheckBox* DBCkbProfissional;
    struct Profissao {
        const char* flag;
        DBCheckBox* Ckb;
        QLabel* Rotulo; // the number's caption ("Número CREA", ...), beside it
        DBEdit* Nro;
        DBLookupComboBox* UF; // null: the council has no state
    };
    QList<Profissao> Profissoes;
    DBIndexComboBox* CmbideOC;    // the doctor's council (1 CRM, 2 CRO, 3 RMS)
    DBLookupComboBox* CmbEspecialidade;
    DBCheckBox* DBCkbMed_Coordenador;
    DBIndexComboBox* CmbideOCSeg; // the safety engineer's council (1 CREA, 2 CAU)
    DBEdit* DBEdMed_NroRegistro;
    DBLookupComboBox* CmbUF_NroRegistro;
    DBCheckBox* DBCkbAssinatura;  // "Usar Assinatura Escaneada" (0 = use)
    DBImage* ImgAssinatura;
    DBCheckBox* DBCkbindTreiCapProf;
    // The box's sub-pages: "Registro Conselho de Classe" and "Formação do
    // Profissional", the latter shown while DBCkbindTreiCapProf is ticked.
    QTabWidget* PgcProfissional;
    QWidget* TsRegistro;
    QWidget* TsFormacao;
    MaskEdit* EdCod_CBO;
    QLabel* LbNom_Ocup;
    QLabel* LbPesquisarCBO;
    DBMemo* DBMemoformProf;
    DBLookupComboBox* CmbCod_Pais; // "Nacionalidade (País)", page "Dados Pessoais"
    ClientDataSet* CdsEspecialidades;
    ClientDataSet* CdsPaises;
    QPushButton* BtnLiberaAlteracao;
    QPushButton* BtnControleAcesso;

    // Page "Dados Pessoais".
    DBEdit* DBEdIE_RG;
    DBEdit* DBEdCCM_NIT;
    DBEdit* DBEdFone1;
    DBEdit* DBEdFone2;
    DBEdit* DBEdCep;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdComplemento;
    DBEdit* DBEdBairro;
    DBLookupComboBox* CmbUF;
    DBEdit* DBEdSite;
    QLabel* LbEnviar;
    QLabel* LbCPFMarca;  // "*": the CPF is the person's settled document
    QLabel* LbPaisMarca; // "*": a trainer's nationality is required
    QLabel* LbAbrir;
    QLabel* LbPesquisarMapa;
    DBLookupComboBox* CmbTipo_End;
    DBEdit* DBEdCod_Municipio;
    QLabel* LbNome_Municipio;
    QLabel* LbPesqMunicipio;   // "Pesquisar": the municipalities' search
    DBLookupComboBox* CmbRegiao;
    QLabel* LbCadastroRegiao;  // "Cadastro": the regions' search, where regions are added
    ClientDataSet* CdsRegioes;
    DBDataPicker* DtpDta_Nascimento;
    DBIndexComboBox* CmbSexo;
    DBCheckBox* DBCkbVinculo;
    DBCheckBox* DBCkbVendedor;
    DBEdit* DBEdVlr_FixoMes;
    DBMemo* DBMemoObs;

    // Page "Agenda e Compromissos".
    DBCheckBox* DBCkbLemb_Compromisso;

    // Pages "Pagamento Área Técnica" and "Pagamento do Médico": the switch
    // "Regra Não Aplicável" and the pay table with its buttons.
    struct PaginaPgto {
        QWidget* Ts;
        DBCheckBox* DBCkbRegra;
        DBGrid* DBGridPgto;
        QPushButton* BtnIncluir;
        QPushButton* BtnEditar;
        QPushButton* BtnExcluir;
        ClientDataSet* Cds;
    };
    PaginaPgto PgtoTecnico;
    PaginaComissoes* Comissoes; // "Comissões e Metas"
    PaginaPgto PgtoMedico;
    QLineEdit* EdQtde_Pacote; // "Quantidade Serviços do Pacote"
    QLineEdit* EdVlr_Pacote;  // "Valor Total do Pacote"

    // Pages "Empresas logon" and "Acesso Empresas Clientes".
    DBGrid* DBGridEmpresas;
    QPushButton* BtnIncluirEmpresa;
    QPushButton* BtnExcluirEmpresa;
    QGroupBox* GbHorario;
    DBGrid* DBGridHorario;
    QPushButton* BtnIncluirHorario;
    QPushButton* BtnEditarHorario;
    DBGrid* DBGridClientes;
    QPushButton* BtnIncluirCliente;
    QPushButton* BtnExcluirCliente;

    // 0 new person, 2 existing person made a user, 1 editing a user.
    int Modo() const { return m_modo; }

    void BtnAlterarSenhaClick();
    void BtnLiberaAlteracaoClick();
    void BtnControleAcessoClick();
    void BtnIncluirEmpresaClick();
    void BtnExcluirEmpresaClick();
    void BtnIncluirClienteClick();
    void BtnExcluirClienteClick();
    void BtnIncluirHorarioClick();
    void BtnEditarHorarioClick();
    void BtnIncluirPgtoClick(PaginaPgto& p);
    void BtnEditarPgtoClick(PaginaPgto& p);
    void BtnExcluirPgtoClick(PaginaPgto& p);
    // The type group's value changed.
    void pTipoAlterado(bool bClique);
    // The page visibility rule.
    void pPaginasVisiveis();
    void pStatusAlterado();
    // The professional box: each profession opens its own registration;
    // bClique: the user unticked "Profissão Regulamentada", which clears them.
    void pHabProfissional(bool bClique);
    // Double-clicking the signature loads a picture file into it.
    void ImgAssinaturaDblClick();
    // Leaving the postal code fills the address when the code changed.
    void pSaiCep();
    // "Cadastro" beside the region: the regions' search (where regions are
    // added); a region chosen other than the row's is written to it.
    void LbCadastroRegiaoClick();
    // A click in the "Ativa" cell of a company row blocks an active company
    // and activates a blocked one, saved at once.
    void pAlternaEmpresaAtiva(DBGrid* Grid, const QModelIndex& Celula);

protected:
    void pPreparaModulo() override;
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;
    void pValidaRegistro() override;
    void pRegistroSalvo() override;

private:
    int fTipo() const;
    int fID() const;
    bool fManutencao() const;
    bool fSupervisorLogado() const;
    bool fProprioRegistro() const;
    void pAbreSatelites();
    void pHabSenha();
    void pPaginaAlterada(int iPagina);
    void pAbreEmpresas(int iTipoEmpresa);
    void pAbreHorario();
    void pHabEmpresas();
    void pAcrescentaEscolhidas(int iTipoEmpresa);
    void pAbrePgto(PaginaPgto& p);
    void pHabPgto(PaginaPgto& p);
    void pLoginCredenciado();
    void pContaPortal();
    Profissao* fProfissao(const char* sFlag);
    void pCriaProfissional(QGroupBox* Gb);
    void pMostraFormacao(bool bMostra);
    void pCriaNacionalidade(QWidget* Pagina, QGridLayout* Grade, int iLinha, int iColuna);
    void pMostraProfissional();
    void pRotuloEngenheiro();
    void pHabAssinatura();
    clients::ControleCBO* m_cbo; // the CBO code of the training page
    CodigoPesquisa m_municipio;
    QString m_cepMostrado;
    void pMostraEndereco();

    int m_modo = 1;
    QString m_loginLembrado; // normalised, as loaded
    QString m_cpfLembrado;
    int m_tipoGravado = 0;
    int m_lembCompromisso = 1;
    bool m_trocandoSenha = false;
};

// The doctor's day of the week and its hours (the register's schedule row).
class TFrmCadUsu_MedHorario : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadUsu_MedHorario(ClientDataSet* Cds, QWidget* parent = nullptr);

    DataSource* DsHorario;
    QLineEdit* EdDia;
    DBIndexComboBox* CmbAtende;
    DBEdit* DBEdHora_Ini;
    DBEdit* DBEdInter_Ini;
    DBEdit* DBEdInter_Fin;
    DBEdit* DBEdHora_Fin;
    DBEdit* DBEdIntervalo;
    DBEdit* DBEdMax_Manha;
    DBEdit* DBEdMax_Tarde;
    DBEdit* DBEdEncaixes;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pConfirmar();
    ClientDataSet* m_cds;
};

// The edit window of a row of a pay table: the product's id and description
// on top, the values of the row below, and the audit line.
class TFrmCadUsu_Pgto : public FormBase {
    Q_OBJECT
public:
    DataSource* DsPgto;
    QLineEdit* EdID_Produto;
    QLineEdit* EdDscProduto;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

protected:
    TFrmCadUsu_Pgto(ClientDataSet* Cds, const char* nome, const QString& titulo, const QString& rotuloProduto,
                    QWidget* parent);
    DBEdit* Valor(const char* nomeRotulo, const QString& texto, const char* nome, const char* campo,
                  QWidget* pai = nullptr);
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    // Checks of the row before it is posted (MsgBoxAbort when refused).
    virtual void pConfereLinha() {}
    ClientDataSet* m_cds;
    QGridLayout* m_grade;
    int m_linha = 1;

private:
    void pConfirmar();
};

// "Tabela de Serviços": the technical staff's pay for one service.
class TFrmCadUsu_PgtoTSeg : public TFrmCadUsu_Pgto {
    Q_OBJECT
public:
    explicit TFrmCadUsu_PgtoTSeg(ClientDataSet* Cds, QWidget* parent = nullptr);
    DBEdit* DBEdVlr_TSeg;
    DBEdit* DBEdQtde_Coberto;
    DBEdit* DBEdVlr_Pacote;

protected:
    void pConfereLinha() override;
};

// "Tabela de Procedimentos": a doctor's pay for one procedure.
class TFrmCadUsu_PgtoMed : public TFrmCadUsu_Pgto {
    Q_OBJECT
public:
    explicit TFrmCadUsu_PgtoMed(ClientDataSet* Cds, QWidget* parent = nullptr);
    DBEdit* DBEdVlr_Interno;
    DBEdit* DBEdVlr_Externo;
};

// The name of a weekday of the schedule (1 "DOMINGO" ... 7 "SÁBADO").
QString fDiaSemana(int iDia);

} // namespace vemo
