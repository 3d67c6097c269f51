#include "UCAT.h"

#include "UAfastamentoRegras.h"
#include "UCadFuncionarioBase.h"
#include "core/UCodigoLista.h"
#include "UConsultaCID.h"
#include "UeSocial_Eventos.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UControlesPessoa.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UGoogleMaps.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <utility>

namespace vemo {

using namespace employees;

namespace {

constexpr qint16 kModulo = 322;

// A tab of the form with its grid of labelled controls.
QGridLayout* fGradeAba(QTabWidget* Pgc, QWidget*& Aba, const char* sNome, const QString& sTitulo)
{
    Aba = new QWidget(Pgc);
    Aba->setObjectName(QString::fromLatin1(sNome));
    auto* grade = new QGridLayout(Aba);
    Pgc->addTab(Aba, sTitulo);
    return grade;
}

QLineEdit* fSomenteLeitura(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The empty required fields of a row: "- " and their labels.
QStringList fVazios(ClientDataSet* Cds)
{
    return Cds && Cds->Active() ? fCamposObrigatoriosVazios(Cds) : QStringList();
}

void pEmEdicao(ClientDataSet* Cds)
{
    if (!Cds->IsEditing())
        Cds->Edit();
}

} // namespace

TFrmCAT::TFrmCAT(QWidget* parent) : TFrmCadastro(kModulo, parent)
{
    setObjectName(QStringLiteral("FrmCAT"));
    SetCaption(QStringLiteral("Vemo® q5 - Comunicação de Acidente de Trabalho - CAT"));

    auto dados = [this](const char* nome) {
        auto* cds = new ClientDataSet(this);
        cds->setObjectName(QString::fromLatin1(nome));
        cds->SetProviderName(QString::fromLatin1(nome).replace(QStringLiteral("Cds"), QStringLiteral("Dsp")));
        cds->SetRemoteServer(DM1->DMAfastamento);
        cds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            RaiseDatabaseError(e.message);
        };
        return cds;
    };
    CdsCAT_Ad = dados("CdsCAT_Ad");
    CdsCAT_Ad->SetProviderName(QStringLiteral("DpsCAT_Ad"));
    CdsCAT_Atestado = dados("CdsCAT_Atestado");
    CdsCAT_ParteAtiginda = dados("CdsCAT_ParteAtiginda");
    CdsCAT_AgenteCausador = dados("CdsCAT_AgenteCausador");
    auto lista = [this](const char* nome) {
        auto* cds = new ClientDataSet(this);
        cds->setObjectName(QString::fromLatin1(nome));
        return cds;
    };
    CdsDetalhes = lista("CdsDetalhes");
    CdsCodAcidTrab = lista("CdsCodAcidTrab");
    CdsSitGeradora = lista("CdsSitGeradora");
    CdsNatLesao = lista("CdsNatLesao");
    CdsPaises = lista("CdsPaises");
    CdsMedicos = lista("CdsMedicos");
    auto* DsCAT_Ad = new DataSource(CdsCAT_Ad, this);
    auto* DsCAT_Atestado = new DataSource(CdsCAT_Atestado, this);

    Rotulo("LbEmpresa", QStringLiteral("Empresa"), 0, 1, 2);
    EdNome_Empresa = fSomenteLeitura(Controle<QLineEdit>("EdNome_Empresa", 0, 1, 2));
    Rotulo("LbFuncionario", QStringLiteral("Funcionário"), 0, 3, 2);
    EdNome_Funcionario = fSomenteLeitura(Controle<QLineEdit>("EdNome_Funcionario", 0, 3, 2));
    // The names whole; the receipt takes what is left.
    EdNome_Empresa->setMinimumWidth(320);
    EdNome_Funcionario->setMinimumWidth(260);
    DBEdnrCat = Campo<DBEdit>("LbnrCat", QStringLiteral("Número Recibo/CAT"), "DBEdnrCat", "nrCat", 0, 5);
    pHabDBEdit(DBEdnrCat, false);

    PgcCAT = Controle<QTabWidget>("PgcCAT", 1, 0, 6);
    GradeDados->setRowStretch(3, 1);

    // --- The accident ---
    QGridLayout* g = fGradeAba(PgcCAT, TabShtAcidente, "TabShtAcidente", QStringLiteral("Acidente"));
    QWidget* a = TabShtAcidente;
    CmbtpCat = fCampoGrade<DBIndexComboBox>(a, g, "LbtpCat", QStringLiteral("Tipo de CAT"), "CmbtpCat", DsPadrao,
                                           "tpCat", 0, 0);
    CmbtpCat->addItems(fItensTpCat());
    CmbtpCat->SetOffset(1);
    DtpDta_Emissao = fCampoGrade<DBDataPicker>(a, g, "LbDta_Emissao", QStringLiteral("Data Emissão"),
                                               "DtpDta_Emissao", DsPadrao, "Dta_Emissao", 0, 1);
    DtpdtAcid = fCampoGrade<DBDataPicker>(a, g, "LbdtAcid", QStringLiteral("Data Acidente"), "DtpdtAcid", DsPadrao,
                                          "dtAcid", 0, 2);
    TmehrAcid = fCampoGrade<QTimeEdit>(a, g, "LbhrAcid", QStringLiteral("Hora Acidente"), "TmehrAcid", nullptr,
                                       nullptr, 0, 3);
    TmehrAcid->setDisplayFormat(QStringLiteral("HH:mm"));
    EdhrsTrabAntesAcid = fCampoGrade<QLineEdit>(a, g, "LbhrsTrabAntesAcid",
                                                QStringLiteral("Horas Trabalhadas Antes do Acidente"),
                                                "EdhrsTrabAntesAcid", nullptr, nullptr, 0, 4);
    // Four digits around the colon; a blank shows as a space (a typed 0 is a digit).
    EdhrsTrabAntesAcid->setInputMask(QStringLiteral("99:99"));
    DBEdtpAcid = fCampoGrade<DBEdit>(a, g, "LbtpAcid", QStringLiteral("Tipo de Acidente de Trabalho"), "DBEdtpAcid",
                                     DsPadrao, "tpAcid", 1, 0);
    LcbCodAcidTrab = fCampoGrade<DBLookupComboBox>(a, g, "LbCodAcidTrab", QString(), "LcbCodAcidTrab", DsPadrao,
                                                   "ID_CodAcidTrab", 1, 1, 4);
    fLigaLista(LcbCodAcidTrab, CdsDetalhes, "ID_CodAcidTrab", "Dsc_CodAcidTrab");
    DBEdcodSitGeradora = fCampoGrade<DBEdit>(a, g, "LbcodSitGeradora",
                                             QStringLiteral("Situação Geradora do Acidente ou Doença"),
                                             "DBEdcodSitGeradora", DsPadrao, "codSitGeradora", 2, 0);
    LcbSitGeradora = fCampoGrade<DBLookupComboBox>(a, g, "LbSitGeradora", QString(), "LcbSitGeradora", DsPadrao,
                                                   "ID_SitGeradora", 2, 1, 4);
    fLigaLista(LcbSitGeradora, CdsDetalhes, "ID_SitGeradora", "Dsc_SitGeradora");
    CkbindCatObito = fCampoGrade<DBCheckBox>(a, g, "LbindCatObito", QString(), "CkbindCatObito", DsPadrao,
                                             "indCatObito", 3, 0);
    CkbindCatObito->setText(QStringLiteral("Houve Óbito?"));
    DtpdtObito = fCampoGrade<DBDataPicker>(a, g, "LbdtObito", QStringLiteral("Data do Óbito"), "DtpdtObito",
                                           DsPadrao, "dtObito", 3, 1);
    CmbindComunPolicia = fCampoGrade<DBIndexComboBox>(a, g, "LbindComunPolicia",
                                                      QStringLiteral("Houve Registro Policial?"),
                                                      "CmbindComunPolicia", DsPadrao, "indComunPolicia", 3, 2);
    CmbindComunPolicia->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    CmbiniciatCAT = fCampoGrade<DBIndexComboBox>(a, g, "LbiniciatCAT", QStringLiteral("A CAT foi Emitida por"),
                                                 "CmbiniciatCAT", DsPadrao, "iniciatCAT", 3, 3, 2);
    CmbiniciatCAT->addItems(fItensIniciatCAT());
    CmbiniciatCAT->SetOffset(1);
    DtpdtCatOrig = fCampoGrade<DBDataPicker>(a, g, "LbdtCatOrig", QStringLiteral("Data CAT de Origem"),
                                             "DtpdtCatOrig", DsPadrao, "dtCatOrig", 4, 0);
    DBEdnrRecCatOrig = fCampoGrade<DBEdit>(a, g, "LbnrRecCatOrig", QStringLiteral("Número do Recibo/CAT de origem"),
                                           "DBEdnrRecCatOrig", DsPadrao, "nrRecCatOrig", 4, 1, 2);
    DBEdcodCNES = fCampoGrade<DBEdit>(a, g, "LbcodCNES", QStringLiteral("CNES"), "DBEdcodCNES", DsPadrao,
                                      "codCNES", 4, 3);
    DBEdcodCNES->setToolTip(QStringLiteral("Cadastro Nacional de Estabelecimento de Saúde"));

    // The body parts and the causing agents, under the accident.
    PgcListas = new QTabWidget(a);
    PgcListas->setObjectName(QStringLiteral("PgcListas"));
    g->addWidget(PgcListas, 10, 0, 1, 5);
    g->setRowStretch(10, 1);
    auto listaAba = [this](QWidget*& aba, const char* nome, const QString& titulo, ClientDataSet* cds,
                           DBGrid*& grade, const char* nomeGrade, QPushButton*& incluir, const char* nomeIn,
                           QPushButton*& excluir, const char* nomeEx) {
        aba = new QWidget(PgcListas);
        aba->setObjectName(QString::fromLatin1(nome));
        auto* v = new QVBoxLayout(aba);
        grade = MakeNamed<DBGrid>(aba, nomeGrade);
        grade->setDataSource(new DataSource(cds, this));
        grade->SetMultiSelect(true);
        pCtrlASelecionaTodos(grade);
        v->addWidget(grade, 1);
        auto* b = new QHBoxLayout;
        incluir = MakeButton(aba, nomeIn, QStringLiteral("&Incluir"));
        excluir = MakeButton(aba, nomeEx, QStringLiteral("&Excluir"));
        b->addStretch(1);
        b->addWidget(incluir);
        b->addWidget(excluir);
        v->addLayout(b);
        PgcListas->addTab(aba, titulo);
    };
    QWidget* abaPartes = nullptr;
    listaAba(abaPartes, "TabShtPartes", QStringLiteral("Parte do Corpo Atingida"), CdsCAT_ParteAtiginda,
             GridParteAtiginda, "GridParteAtiginda", BtnInParteAtiginda, "BtnInParteAtiginda", BtnExParteAtiginda,
             "BtnExParteAtiginda");
    listaAba(TabShtAgentes, "TabShtAgentes", QStringLiteral("Agente Causador"), CdsCAT_AgenteCausador,
             GridAgenteCausador, "GridAgenteCausador", BtnInAgenteCausador, "BtnInAgenteCausador",
             BtnExAgenteCausador, "BtnExAgenteCausador");
    ConnectGuarded(BtnInParteAtiginda, &QPushButton::clicked, this, [this] { BtnInParteAtigindaClick(); });
    ConnectGuarded(BtnExParteAtiginda, &QPushButton::clicked, this, [this] { BtnExParteAtigindaClick(); });
    ConnectGuarded(BtnInAgenteCausador, &QPushButton::clicked, this, [this] { BtnInAgenteCausadorClick(); });
    ConnectGuarded(BtnExAgenteCausador, &QPushButton::clicked, this, [this] { BtnExAgenteCausadorClick(); });
    connect(PgcListas, &QTabWidget::currentChanged, this, [this](int i) {
        if (PgcListas->widget(i) == TabShtAgentes)
            Guard([this] { pAbreAgentes(); });
    });

    // --- The place of the accident ---
    g = fGradeAba(PgcCAT, TabShtLocal, "TabShtLocal", QStringLiteral("Local do Acidente"));
    a = TabShtLocal;
    CmbtpLocal = fCampoGrade<QComboBox>(a, g, "LbtpLocal", QStringLiteral("Tipo de Local do Acidente"), "CmbtpLocal",
                                        nullptr, nullptr, 0, 0, 3);
    CmbtpLocal->addItems(fItensTpLocal());
    DBEdcodAmb = fCampoGrade<DBEdit>(a, g, "LbcodAmb", QStringLiteral("Código do Ambiente de Trabalho"),
                                     "DBEdcodAmb", DsCAT_Ad, "codAmb", 0, 3);
    DBEddscLocal = fCampoGrade<DBEdit>(
        a, g, "LbdscLocal",
        QStringLiteral("Especificação do Local do Acidente (pátio, rampa de acesso, posto de trabalho, etc.)"),
        "DBEddscLocal", DsCAT_Ad, "dscLocal", 1, 0, 4);
    DBEdcep = fCampoGrade<DBEdit>(a, g, "LbCep", QStringLiteral("CEP"), "DBEdcep", DsCAT_Ad, "cep", 2, 0);
    CmbTipo_End = fCampoGrade<DBComboBox>(a, g, "LbTipo_End", QStringLiteral("Tipo End."), "CmbTipo_End", DsCAT_Ad,
                                          "Tipo_End", 2, 1);
    CmbTipo_End->SetItems(fItensTipoLogradouro());
    DBEddscLograd = fCampoGrade<DBEdit>(a, g, "LbdscLograd", QStringLiteral("Endereço"), "DBEddscLograd", DsCAT_Ad,
                                        "dscLograd", 2, 2);
    DBEdnrLograd = fCampoGrade<DBEdit>(a, g, "LbnrLograd", QStringLiteral("Número"), "DBEdnrLograd", DsCAT_Ad,
                                       "nrLograd", 2, 3);
    DBEdcomplemento = fCampoGrade<DBEdit>(a, g, "Lbcomplemento", QStringLiteral("Complemento"), "DBEdcomplemento",
                                          DsCAT_Ad, "complemento", 3, 0);
    DBEdbairro = fCampoGrade<DBEdit>(a, g, "Lbbairro", QStringLiteral("Bairro"), "DBEdbairro", DsCAT_Ad, "bairro",
                                     3, 1);
    DBEdcodMunic = fCampoGrade<DBEdit>(a, g, "LbcodMunic", QStringLiteral("Município"), "DBEdcodMunic", DsCAT_Ad,
                                       "codMunic", 3, 2);
    EdNomeMunicipio = fSomenteLeitura(MakeNamed<QLineEdit>(a, "EdNomeMunicipio"));
    LbPesqMunicipio = MakeLabel(a, "LbPesqMunicipio", QString());
    {
        auto* municipio = new QHBoxLayout;
        municipio->addWidget(EdNomeMunicipio, 1);
        municipio->addWidget(LbPesqMunicipio);
        g->addLayout(municipio, 8, 2);
    }
    CmbUF = fCampoGrade<DBComboBox>(a, g, "LbUF", QStringLiteral("UF"), "CmbUF", DsCAT_Ad, "uf", 3, 3);
    CmbUF->SetItems(TFrmGoogleMaps::UFs());
    CmbtpInscLocalAcid = fCampoGrade<DBIndexComboBox>(a, g, "LbtpInscLocalAcid", QStringLiteral("Tipo de Inscrição"),
                                                      "CmbtpInscLocalAcid", DsCAT_Ad, "tpInscLocalAcid", 5, 0);
    CmbtpInscLocalAcid->addItems(fItensTpInscricao());
    DBEdnrInscLocalAcid = fCampoGrade<DBEdit>(a, g, "LbnrInscLocalAcid", QStringLiteral("Número CNPJ"),
                                              "DBEdnrInscLocalAcid", DsCAT_Ad, "nrInscLocalAcid", 5, 1);
    LbnrInscLocalAcid = a->findChild<QLabel*>(QStringLiteral("LbnrInscLocalAcid"));
    LbInsc_Obrig = MakeLabel(a, "LbInsc_Obrig", QStringLiteral("*"));
    LbInsc_Obrig->setStyleSheet(QStringLiteral("color: red;"));
    g->addWidget(LbInsc_Obrig, 10, 0, Qt::AlignRight | Qt::AlignTop);
    LcbPais = fCampoGrade<DBLookupComboBox>(a, g, "LbPais", QStringLiteral("País"), "LcbPais", DsCAT_Ad, "pais", 5,
                                            2);
    fLigaLista(LcbPais, CdsDetalhes, "Cod_Pais", "Nome_Pais");
    pListaEscolha(LcbPais, [this] {
        pRetornaDataSetServer(CdsPaises,
                              QStringLiteral("SELECT Cod_Pais, Descricao AS Nome_Pais FROM Paises ORDER BY Descricao"));
        fLigaLista(LcbPais, CdsPaises, "Cod_Pais", "Nome_Pais");
    });
    DBEdcodPostal = fCampoGrade<DBEdit>(a, g, "LbcodPostal", QStringLiteral("Código de Endereçamento Postal"),
                                        "DBEdcodPostal", DsCAT_Ad, "codPostal", 5, 3);
    DBMemoObsLocal = fCampoGrade<DBMemo>(a, g, "LbObsLocal", QStringLiteral("Observação"), "DBMemoObsLocal",
                                         DsCAT_Ad, "observacao", 6, 0, 4);
    g->setRowStretch(13, 1);

    // --- The attendance ---
    g = fGradeAba(PgcCAT, TabShtAtestado, "TabShtAtestado", QStringLiteral("Atestado Médico"));
    a = TabShtAtestado;
    DtpdtAtendimento = fCampoGrade<DBDataPicker>(a, g, "LbdtAtendimento", QStringLiteral("Data Atendimento"),
                                                 "DtpdtAtendimento", DsCAT_Atestado, "dtAtendimento", 0, 0);
    TmehrAtendimento = fCampoGrade<QTimeEdit>(a, g, "LbhrAtendimento", QStringLiteral("Hora Atendimento"),
                                              "TmehrAtendimento", nullptr, nullptr, 0, 1);
    TmehrAtendimento->setDisplayFormat(QStringLiteral("HH:mm"));
    CmbindInternacao = fCampoGrade<DBIndexComboBox>(a, g, "LbindInternacao", QStringLiteral("Houve Internação?"),
                                                    "CmbindInternacao", DsCAT_Atestado, "indInternacao", 0, 2);
    CmbindInternacao->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    DBEddurTrat = fCampoGrade<DBEdit>(a, g, "LbdurTrat", QStringLiteral("Duração Estimada do Tratamento, em dias"),
                                      "DBEddurTrat", DsCAT_Atestado, "durTrat", 0, 3);
    CmbindAfast = fCampoGrade<DBIndexComboBox>(a, g, "LbindAfast",
                                               QStringLiteral("Deverá Afastar-se para o Tratamento?"), "CmbindAfast",
                                               DsCAT_Atestado, "indAfast", 0, 4);
    CmbindAfast->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    DBEddscLesao = fCampoGrade<DBEdit>(a, g, "LbNatLesao", QStringLiteral("Natureza da Lesão"), "DBEddscLesao",
                                       DsPadrao, "dscLesao", 1, 0);
    LcbNatLesao = fCampoGrade<DBLookupComboBox>(a, g, "LbNatLesaoLista", QString(), "LcbNatLesao", DsPadrao,
                                                "ID_NatLesao", 1, 1, 4);
    fLigaLista(LcbNatLesao, CdsDetalhes, "ID_NatLesao", "Dsc_NatLesao");
    DBEdcodCID = fCampoGrade<DBEdit>(a, g, "LbcodCID", QStringLiteral("Cód. CID"), "DBEdcodCID", DsPadrao, "codCID",
                                     2, 0);
    EdDscCID = fSomenteLeitura(fCampoGrade<QLineEdit>(a, g, "LbDscCID", QStringLiteral("Descrição"), "EdDscCID",
                                                      nullptr, nullptr, 2, 1, 3));
    LbPesqCID = MakeLabel(a, "LbPesqCID", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqCID->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    g->addWidget(LbPesqCID, 4, 0, Qt::AlignRight | Qt::AlignTop);
    EdCID_Nexo = fSomenteLeitura(fCampoGrade<QLineEdit>(a, g, "LbNexo", QStringLiteral("Nexo NTEP"), "EdCID_Nexo",
                                                        nullptr, nullptr, 2, 4));
    DBMemodscCompLesao = fCampoGrade<DBMemo>(a, g, "LbdscCompLesao", QStringLiteral("Descrição Complementar da Lesão"),
                                             "DBMemodscCompLesao", DsCAT_Atestado, "dscCompLesao", 3, 0, 2);
    DBMemodiagProvavel = fCampoGrade<DBMemo>(a, g, "LbdiagProvavel", QStringLiteral("Diagnóstico Provável"),
                                             "DBMemodiagProvavel", DsCAT_Atestado, "diagProvavel", 3, 2);
    DBMemoObsAtestado = fCampoGrade<DBMemo>(a, g, "LbObsAtestado", QStringLiteral("Observação do Atestado"),
                                            "DBMemoObsAtestado", DsCAT_Atestado, "observacao", 3, 3, 2);
    for (DBMemo* m : {DBMemodscCompLesao, DBMemodiagProvavel, DBMemoObsAtestado})
        m->setMaximumHeight(70);
    DBMemoObsLocal->SetMaxLength(200);
    DBMemodscCompLesao->SetMaxLength(200);
    DBMemodiagProvavel->SetMaxLength(100);
    DBMemoObsAtestado->SetMaxLength(255);
    CkbASO_Externo = fCampoGrade<DBCheckBox>(a, g, "LbASO_Externo", QString(), "CkbASO_Externo", DsCAT_Atestado,
                                             "ASO_Externo", 4, 0);
    CkbASO_Externo->setText(QStringLiteral("Atestado Externo"));
    LcbMedico = fCampoGrade<DBLookupComboBox>(a, g, "LbMedico", QStringLiteral("Médico"), "LcbMedico",
                                              DsCAT_Atestado, "ID_Medico", 4, 1, 2);
    fLigaLista(LcbMedico, CdsMedicos, "ID_Medico", "Nome_MedExam");
    pListaEscolha(LcbMedico, [this] {
        pRetornaDataSetServer(CdsMedicos, QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome AS Nome_MedExam"
                                                         " FROM Pessoas P INNER JOIN Prof_Cfg PC"
                                                         " ON PC.ID_Profissional = P.ID_Pessoa"
                                                         " WHERE P.Usuario IN (1, 2, 4) AND PC.Medico = 0"
                                                         " ORDER BY P.Nome"));
    });
    DBEdnmEmit = fCampoGrade<DBEdit>(a, g, "LbnmEmit", QStringLiteral("Nome do Médico"), "DBEdnmEmit", DsCAT_Atestado,
                                     "nmEmit", 5, 0, 2);
    CmbideOC = fCampoGrade<DBIndexComboBox>(a, g, "LbideOC", QStringLiteral("Órgão de Classe"), "CmbideOC",
                                           DsCAT_Atestado, "ideOC", 5, 2);
    CmbideOC->addItems(fItensOrgaoClasse());
    CmbideOC->SetOffset(1);
    DBEdnrOc = fCampoGrade<DBEdit>(a, g, "LbnrOc", QStringLiteral("Número de Inscrição"), "DBEdnrOc",
                                   DsCAT_Atestado, "nrOc", 5, 3);
    CmbufOC = fCampoGrade<DBComboBox>(a, g, "LbufOC", QStringLiteral("UF"), "CmbufOC", DsCAT_Atestado, "ufOC", 5, 4);
    CmbufOC->SetItems(TFrmGoogleMaps::UFs());
    g->setRowStretch(12, 1);

    // --- The S-2210 event rows ---
    TabShtEvento = new QWidget(PgcCAT);
    TabShtEvento->setObjectName(QStringLiteral("TabShtEvento"));
    {
        auto* v = new QVBoxLayout(TabShtEvento);
        GridEventos = MakeNamed<DBGrid>(TabShtEvento, "GridEventos");
        GridEventos->setDataSource(new DataSource(DM1->CdseSocial_Eventos, this));
        GridEventos->SetReadOnly(true);
        v->addWidget(GridEventos, 1);
        auto* b = new QHBoxLayout;
        BtnInEvento = MakeButton(TabShtEvento, "BtnInEvento", QStringLiteral("&Incluir"));
        BtnEdEvento = MakeButton(TabShtEvento, "BtnEdEvento", QStringLiteral("&Editar"));
        b->addStretch(1);
        b->addWidget(BtnInEvento);
        b->addWidget(BtnEdEvento);
        v->addLayout(b);
    }
    PgcCAT->addTab(TabShtEvento, QStringLiteral("Evento S-2210"));
    connect(PgcCAT, &QTabWidget::currentChanged, this, [this](int i) {
        if (PgcCAT->widget(i) == TabShtEvento)
            Guard([this] { pAbreEventos(); });
    });
    ConnectGuarded(BtnInEvento, &QPushButton::clicked, this, [this] { pEditaEvento(true); });
    ConnectGuarded(BtnEdEvento, &QPushButton::clicked, this, [this] { pEditaEvento(false); });
    connect(GridEventos, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdEvento->isEnabled())
            Guard([this] { pEditaEvento(false); });
    });

    // --- Behaviour ---
    // The combos: a user change stores the item and reruns the rules.
    for (DBIndexComboBox* c : {CmbtpCat, CmbiniciatCAT})
        connect(c, &QComboBox::activated, this, [this] { Guard([this] { pCombos(); }); });
    connect(CmbtpLocal, &QComboBox::activated, this, [this](int item) {
        Guard([this, item] {
            pEmEdicao(Cadastro());
            const int tp = fTpLocalDoItem(item);
            Cadastro()->FieldByName(QStringLiteral("tpLocal"))->SetAsInteger(tp);
            if (fLimpaExterior(tp)) {
                pEmEdicao(CdsCAT_Ad);
                CdsCAT_Ad->FieldByName(QStringLiteral("pais"))->Clear();
                CdsCAT_Ad->FieldByName(QStringLiteral("codPostal"))->Clear();
            }
            pCombos();
        });
    });
    connect(DBEdcodAmb, &QLineEdit::editingFinished, this, [this] { Guard([this] { pCombos(); }); });
    connect(CmbtpInscLocalAcid, &QComboBox::activated, this, [this] {
        Guard([this] { pMascaraInscricao(); });
    });
    connect(CkbindCatObito, &QCheckBox::clicked, this,
            [this] { DtpdtObito->setEnabled(fInteiroCampo(Cadastro(), "indCatObito", 1) == 0); });
    connect(CkbASO_Externo, &QCheckBox::clicked, this, [this] { pMedico(); });
    connect(TmehrAcid, &QTimeEdit::timeChanged, this,
            [this] { Guard([this] { pHoraAlterada(TmehrAcid, Cadastro(), "hrAcid"); }); });
    connect(TmehrAtendimento, &QTimeEdit::timeChanged, this,
            [this] { Guard([this] { pHoraAlterada(TmehrAtendimento, CdsCAT_Atestado, "hrAtendimento"); }); });
    connect(EdhrsTrabAntesAcid, &QLineEdit::textEdited, this, [this] {
        Guard([this] {
            const int v = fHorasTrabalhadas(EdhrsTrabAntesAcid->text());
            pEmEdicao(Cadastro());
            Field* f = Cadastro()->FieldByName(QStringLiteral("hrsTrabAntesAcid"));
            if (v < 0)
                f->Clear();
            else
                f->SetAsInteger(v);
        });
    });

    connect(DBEdcodCID, &QLineEdit::editingFinished, this, [this] { Guard([this] { DBEdcodCIDExit(); }); });
    connect(LbPesqCID, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqCIDClick(); }); });
    // The municipality by its code or picked in the search; the pick brings its state.
    CodigoPesquisa municipio = fCodigoMunicipio(DBEdcodMunic, EdNomeMunicipio, LbPesqMunicipio, nullptr);
    municipio.pEscolhido = [this](ClientDataSet& Municipio) {
        CdsCAT_Ad->FieldByName(QStringLiteral("uf"))->SetValue(Municipio.FieldByName(QStringLiteral("UF"))->Value());
    };
    pLigaCodigo(municipio);
    // A postal code other than the last one looked up fills the address.
    connect(DBEdcep, &QLineEdit::editingFinished, this, [this] {
        Guard([this] {
            const Field* f = DBEdcep->field();
            const QString cep = f ? f->AsString() : QString();
            if (cep.isEmpty() || cep == m_cepPesquisado)
                return;
            pPreencheEnderecoCEP(cep, CmbTipo_End->edit(), CmbUF->edit(), DBEddscLograd, DBEdbairro, DBEdcodMunic,
                                 EdNomeMunicipio);
            m_cepPesquisado = cep;
        });
    });

    AdicionaDetalhe(CdsCAT_Ad, QStringLiteral("ID_CAT"));
    AdicionaDetalhe(CdsCAT_ParteAtiginda, QStringLiteral("ID_CAT"));
    AdicionaDetalhe(CdsCAT_AgenteCausador, QStringLiteral("ID_CAT"));
    AdicionaDetalhe(CdsCAT_Atestado, QStringLiteral("ID_CAT"));

    resize(1000, kMaxFormHeight);
}

TFrmCAT::~TFrmCAT()
{
    if (m_cat)
        m_cat->BeforeApplyUpdates = m_antesAplicar;
}

int TFrmCAT::IDCAT() const
{
    return fInteiroCampo(Cadastro(), "ID_CAT");
}

QString TFrmCAT::fComando() const
{
    ClientDataSet* cat = Cadastro();
    if (Gravado() || fInteiroCampo(cat, "eSocial", 1) != 0)
        return QString();
    ValoresComando c;
    c.empresa = m_empresaCliente;
    c.cliente = Contexto.cliente;
    c.local = Contexto.local;
    c.funcionario = Contexto.funcionario;
    c.codEvento = 2210;
    c.tipo = 1;
    c.registro = IDCAT();
    c.usuCad = fInteiroCampo(cat, "ID_Usu_Cad");
    return fComandoEvento(c);
}

void TFrmCAT::pNovoRegistro()
{
    ClientDataSet* cat = Cadastro();
    const ContextoCAT& c = Contexto;
    const auto inteiro = [cat](const char* campo, int valor) {
        cat->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
    };
    inteiro("ID_Cliente", c.cliente);
    inteiro("ID_Funcionario", c.funcionario);
    if (c.admissao > 0)
        inteiro("ID_Admissao", c.admissao);
    if (c.ocupacao > 0)
        inteiro("ID_Ocupacao", c.ocupacao);
    for (const char* campo : {"tpCat", "iniciatCAT", "indCatObito", "indComunPolicia", "tpLocal", "Nexo"})
        inteiro(campo, 1);
    cat->FieldByName(QStringLiteral("hrAcid"))->SetValue(QTime(0, 0));
    // The client's own settings decide (the settings row made current first).
    pSetCli_Cfg(c.cliente);
    inteiro("eSocial", feSocialNovaCAT(fInteiroCampo(DM1->CdsCfgConn, "gerEveSocial", 1),
                                       fInteiroCampo(DM1->CdsCli_Cfg, "eSocial", 1)));
}

void TFrmCAT::pAbreDetalhe(ClientDataSet* Cds)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->params()[0].value = IDCAT() > 0 ? IDCAT() : -1;
    Cds->Open();
}

// Labels and required flags of the rows the form opens itself.
void TFrmCAT::pCamposDetalhes()
{
    const auto rotulo = [](ClientDataSet* cds, const char* campo, const QString& texto, bool obrigatorio) {
        Field* f = cds->FieldByName(QString::fromLatin1(campo));
        f->SetDisplayLabel(texto);
        f->SetRequired(obrigatorio);
    };
    rotulo(CdsCAT_Ad, "Tipo_End", QStringLiteral("Tipo End."), true);
    rotulo(CdsCAT_Ad, "dscLograd", QStringLiteral("Endereço"), true);
    rotulo(CdsCAT_Ad, "nrLograd", QStringLiteral("Número"), true);
    rotulo(CdsCAT_Ad, "ID_CAT", QStringLiteral("CAT"), false);
    CdsCAT_Ad->FieldByName(QStringLiteral("cep"))->SetEditMask(QStringLiteral("99999-999;0; "));
    // Required only with an attendance date (pAntesConfirmar).
    rotulo(CdsCAT_Atestado, "hrAtendimento", QStringLiteral("Hora Atendimento"), false);
    rotulo(CdsCAT_Atestado, "ID_CAT", QStringLiteral("CAT"), false);
    pCampoData(*CdsCAT_Atestado, "dtAtendimento");
    GridParteAtiginda->SetColumns({QStringLiteral("codParteAting"), QStringLiteral("Dsc_ParteAtiginda"),
                                   QStringLiteral("lateralidade")},
                                  {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Lado")});
    GridParteAtiginda->SetColumnPickList(QStringLiteral("lateralidade"), fItensLateralidade());
    GridParteAtiginda->SetColumnReadOnly(QStringLiteral("codParteAting"), true);
    GridParteAtiginda->SetColumnReadOnly(QStringLiteral("Dsc_ParteAtiginda"), true);
    GridParteAtiginda->setColumnWidth(0, 110);
    GridParteAtiginda->setColumnWidth(1, 520);
}

void TFrmCAT::pRegistroMostrado()
{
    m_mostrando = true;
    ClientDataSet* cat = Cadastro();
    pLigaPares();
    // The first save of a notice reported to eSocial carries the event
    // command, built from the row as it goes (its new key included).
    if (!m_cat) {
        m_cat = cat;
        m_antesAplicar = cat->BeforeApplyUpdates;
        cat->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
            mainWindowState().CpgModulos.Hint = fComando();
            ownerData = QVariant(mainWindowState().CpgModulos.Hint);
            mainWindowState().CpgModulos.Hint.clear();
        };
    }
    EdNome_Empresa->setText(Contexto.nomeCliente);
    EdNome_Funcionario->setText(Contexto.nomeFuncionario);
    pSetCli_Cfg(Contexto.cliente);
    m_empresaCliente = fInteiroCampo(DM1->CdsCli_Cfg, "ID_Empresa");
    m_eSocialCliente = fInteiroCampo(DM1->CdsCli_Cfg, "eSocial", 1);

    const bool novo = !Gravado();
    for (ClientDataSet* d : {CdsCAT_Ad, CdsCAT_Atestado, CdsCAT_ParteAtiginda})
        pAbreDetalhe(d);
    pCamposDetalhes();
    if (novo) {
        CdsCAT_Ad->Append();
        CdsCAT_Ad->FieldByName(QStringLiteral("ID_CAT"))->SetAsInteger(0);
        CdsCAT_Ad->FieldByName(QStringLiteral("tpInscLocalAcid"))->SetAsInteger(1);
        CdsCAT_Atestado->Append();
        CdsCAT_Atestado->FieldByName(QStringLiteral("ID_CAT"))->SetAsInteger(0);
        for (const char* campo : {"indInternacao", "indAfast", "ASO_Externo", "ideOC"})
            CdsCAT_Atestado->FieldByName(QString::fromLatin1(campo))->SetAsInteger(1);
        pRetornaDataSetServer(CdsDetalhes,
                              QStringLiteral("SELECT 0 AS Cod_Pais, '' AS Nome_Pais, '' AS Nome_Munic, '' AS Dsc_CID,"
                                             " 0 AS ID_Medico, '' AS Nome_MedExam, 0 AS ID_CodAcidTrab,"
                                             " '' AS Dsc_CodAcidTrab, 0 AS ID_SitGeradora, '' AS Dsc_SitGeradora,"
                                             " 0 AS ID_NatLesao, '' AS Dsc_NatLesao, '' AS Usuario"));
    } else {
        pRetornaDataSetServer(
            CdsDetalhes,
            QStringLiteral("SELECT CAT_Ad.pais AS Cod_Pais, PA.Descricao AS Nome_Pais, Munic.Nome AS Nome_Munic,"
                           " CID.DESCR AS Dsc_CID, CAtest.ID_Medico, Med.Nome AS Nome_MedExam, U.Usuario,"
                           " CAT.ID_CodAcidTrab, CA.tpAcid, CA.Descricao AS Dsc_CodAcidTrab, CAT.ID_SitGeradora,"
                           " SG.codSitGeradora, SG.Descricao AS Dsc_SitGeradora, CAT.ID_NatLesao, NL.dscLesao,"
                           " NL.Descricao AS Dsc_NatLesao"
                           " FROM CAT INNER JOIN CAT_Ad ON CAT_Ad.ID_CAT = CAT.ID_CAT"
                           " INNER JOIN CAT_Atestado CAtest ON CAtest.ID_CAT = CAT.ID_CAT"
                           " LEFT JOIN Municipios Munic ON Munic.Cod_Municipio = CAT_Ad.codMunic"
                           " LEFT JOIN Paises PA ON PA.Cod_Pais = CAT_Ad.pais"
                           " LEFT JOIN CID10 CID ON CID.Cod_CID10 = CAT.codCID"
                           " LEFT JOIN CodAcidTrab CA ON CA.ID_CodAcidTrab = CAT.ID_CodAcidTrab"
                           " LEFT JOIN SitGeradora SG ON SG.ID_SitGeradora = CAT.ID_SitGeradora"
                           " LEFT JOIN NatLesao NL ON NL.ID_NatLesao = CAT.ID_NatLesao"
                           " LEFT JOIN Pessoas Med ON Med.ID_Pessoa = CAtest.ID_Medico"
                           " LEFT JOIN Usu_Cfg U ON U.ID_Usuario = CAT.ID_Usu_Cad WHERE CAT.ID_CAT = ")
                + QString::number(IDCAT()));
    }
    PgcCAT->setTabVisible(PgcCAT->indexOf(TabShtEvento), !novo);
    fLigaLista(LcbMedico, CdsDetalhes, "ID_Medico", "Nome_MedExam");
    fLigaLista(LcbPais, CdsDetalhes, "Cod_Pais", "Nome_Pais");

    LbID->setText(QStringLiteral("ID ") + QStringLiteral("%1").arg(IDCAT(), 7, 10, QLatin1Char('0')));
    EdNomeMunicipio->setText(CdsDetalhes->FieldByName(QStringLiteral("Nome_Munic"))->AsString());
    EdDscCID->setText(CdsDetalhes->FieldByName(QStringLiteral("Dsc_CID"))->AsString());
    m_ultimoCID = cat->FieldByName(QStringLiteral("codCID"))->AsString();
    m_dscCID = EdDscCID->text();
    m_cepPesquisado = CdsCAT_Ad->FieldByName(QStringLiteral("cep"))->AsString();
    const char* const codigos[] = {"tpAcid", "codSitGeradora", "dscLesao"};
    for (int i = 0; i < m_pares.size(); ++i)
        m_pares[i]->SetUltimoCodigo(cat->FieldByName(QString::fromLatin1(codigos[i]))->AsString());
    EdCID_Nexo->setText(fTextoNexo(cat->FieldByName(QStringLiteral("Nexo"))->Value()));
    pMedico();
    pMostraHora(TmehrAcid, cat, "hrAcid");
    pMostraHora(TmehrAtendimento, CdsCAT_Atestado, "hrAtendimento");
    EdhrsTrabAntesAcid->setText(fHorasTrabalhadasTexto(fInteiroCampo(cat, "hrsTrabAntesAcid")));
    CmbtpLocal->setCurrentIndex(fItemDoTpLocal(fInteiroCampo(cat, "tpLocal", 1)));
    pMascaraInscricao();
    DtpdtObito->setEnabled(fInteiroCampo(cat, "indCatObito", 1) == 0);
    pCombos();
    pHabListas();
    m_mostrando = false;
}

// The inscription's label and mask for its kind.
void TFrmCAT::pMascaraInscricao()
{
    pMasktpInsc(CdsCAT_Ad->FieldByName(QStringLiteral("tpInscLocalAcid")),
                CdsCAT_Ad->FieldByName(QStringLiteral("nrInscLocalAcid")), LbnrInscLocalAcid, LbInsc_Obrig);
}

void TFrmCAT::pCombos()
{
    ClientDataSet* cat = Cadastro();
    const EstadoCombosCAT e =
        fEstadoCombosCAT(fInteiroCampo(cat, "tpCat", 1), fInteiroCampo(cat, "iniciatCAT", 1),
                         CdsCAT_Ad->Active() ? CdsCAT_Ad->FieldByName(QStringLiteral("codAmb"))->AsString() : QString(),
                         fInteiroCampo(cat, "tpLocal", 1));
    DtpdtCatOrig->setEnabled(e.origem);
    pHabDBEdit(DBEdnrRecCatOrig, e.origem);
    CmbtpInscLocalAcid->setEnabled(e.inscricao);
    LbInsc_Obrig->setVisible(e.inscricao);
    pHabDBEdit(DBEdnrInscLocalAcid, e.inscricao);
    LcbPais->setEnabled(e.exterior);
    pHabDBEdit(DBEdcodPostal, e.exterior);
}

void TFrmCAT::pMedico()
{
    if (!CdsCAT_Atestado->Active())
        return;
    const bool externo = fInteiroCampo(CdsCAT_Atestado, "ASO_Externo", 1) == 0;
    LcbMedico->setVisible(!externo);
    TabShtAtestado->findChild<QLabel*>(QStringLiteral("LbMedico"))->setVisible(!externo);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdnmEmit, CmbideOC, DBEdnrOc, CmbufOC})
        w->setVisible(externo);
    for (const char* l : {"LbnmEmit", "LbideOC", "LbnrOc", "LbufOC"})
        TabShtAtestado->findChild<QLabel*>(QString::fromLatin1(l))->setVisible(externo);
}

void TFrmCAT::pMostraHora(QTimeEdit* Hora, ClientDataSet* Cds, const char* sCampo)
{
    const Field* f = Cds->Active() ? Cds->FindField(QString::fromLatin1(sCampo)) : nullptr;
    const QSignalBlocker b(Hora);
    Hora->setTime(f && !f->IsNull() ? f->Value().toTime() : QTime(0, 0));
}

void TFrmCAT::pHoraAlterada(QTimeEdit* Hora, ClientDataSet* Cds, const char* sCampo)
{
    if (m_mostrando || !Cds->Active())
        return;
    pEmEdicao(Cds);
    Cds->FieldByName(QString::fromLatin1(sCampo))->SetValue(Hora->time());
}

void TFrmCAT::pHabListas()
{
    BtnExParteAtiginda->setEnabled(CdsCAT_ParteAtiginda->Active() && !CdsCAT_ParteAtiginda->IsEmpty());
    BtnExAgenteCausador->setEnabled(CdsCAT_AgenteCausador->Active() && !CdsCAT_AgenteCausador->IsEmpty());
    GridParteAtiginda->SetColumnReadOnly(QStringLiteral("lateralidade"), !BtnExParteAtiginda->isEnabled());
}

void TFrmCAT::pAbreAgentes()
{
    if (CdsCAT_AgenteCausador->Active())
        return;
    pAbreDetalhe(CdsCAT_AgenteCausador);
    GridAgenteCausador->SetColumns({QStringLiteral("codAgntCausador"), QStringLiteral("Dsc_AgenteCausador")},
                                   {QStringLiteral("Código"), QStringLiteral("Descrição")});
    GridAgenteCausador->setColumnWidth(0, 110);
    GridAgenteCausador->setColumnWidth(1, 620);
    pHabListas();
}

void TFrmCAT::pAdicionaLinhas(ClientDataSet* Lista, ClientDataSet* Catalogo, qint16 iModulo, const QString& sTitulo,
                              const char* sCampoID, const char* sCampoCodigo, const char* sCodigoCatalogo,
                              const char* sCampoDescricao)
{
    struct Fecha {
        ClientDataSet* c;
        TFrmCAT* f;
        ~Fecha()
        {
            c->Close();
            f->pHabListas();
        }
    } fecha{Catalogo, this};
    if (fPesquisar(iModulo, Catalogo, FiltroPesquisa{QStringLiteral("Ativos")}, QStringLiteral("Descrição"), sTitulo, 0,
                   1, 0)
        != 1)
        return;
    ClientDataSet* tmp = DM1->CdsTmp;
    QList<LinhaCatalogo> escolhidas;
    const QString id = QString::fromLatin1(sCampoID);
    for (tmp->First(); !tmp->Eof(); tmp->Next())
        escolhidas << LinhaCatalogo{tmp->FieldByName(id)->AsInteger(),
                                    tmp->FieldByName(QString::fromLatin1(sCodigoCatalogo))->AsString(),
                                    tmp->FieldByName(QStringLiteral("Descricao"))->AsString()};
    QList<int> tidos;
    if (Lista->IsEditing())
        Lista->Post();
    for (Lista->First(); !Lista->Eof(); Lista->Next())
        tidos << Lista->FieldByName(id)->AsInteger();
    Lista->DisableControls();
    for (const LinhaCatalogo& l : fLinhasNovas(tidos, escolhidas)) {
        Lista->Append();
        Lista->FieldByName(QStringLiteral("ID_CAT"))->SetAsInteger(IDCAT());
        Lista->FieldByName(id)->SetAsInteger(l.id);
        Lista->FieldByName(QString::fromLatin1(sCampoCodigo))->SetAsString(l.codigo);
        Lista->FieldByName(QString::fromLatin1(sCampoDescricao))->SetAsString(l.descricao);
        if (Lista == CdsCAT_ParteAtiginda)
            Lista->FieldByName(QStringLiteral("lateralidade"))->SetAsInteger(0);
        Lista->Post();
    }
    Lista->EnableControls();
    tmp->EmptyDataSet();
}

void TFrmCAT::BtnInParteAtigindaClick()
{
    pAdicionaLinhas(CdsCAT_ParteAtiginda, DM1->CdsParteAtiginda, 139, QStringLiteral("Parte do Corpo Atingida"),
                    "ID_ParteAtingida", "codParteAting", "codParteAting", "Dsc_ParteAtiginda");
}

void TFrmCAT::BtnInAgenteCausadorClick()
{
    pAbreAgentes();
    pAdicionaLinhas(CdsCAT_AgenteCausador, DM1->CdsAgenteCausador, 140, QStringLiteral("Agente Causador"),
                    "ID_AgenteCausador", "codAgntCausador", "codAgntCausador", "Dsc_AgenteCausador");
}

void TFrmCAT::BtnExParteAtigindaClick()
{
    pExcluiSelecionados(CdsCAT_ParteAtiginda, GridParteAtiginda, Gravado());
    pHabListas();
}

void TFrmCAT::BtnExAgenteCausadorClick()
{
    pExcluiSelecionados(CdsCAT_AgenteCausador, GridAgenteCausador, Gravado());
    pHabListas();
}

// The accident type, the generating situation and the injury nature: a code
// edit and a list over the catalogue's active rows, on the notice's row.
void TFrmCAT::pLigaPares()
{
    if (!m_pares.isEmpty())
        return;
    const auto par = [this](DBEdit* Edit, DBLookupComboBox* Lista, ClientDataSet* Catalogo, const char* sTabela,
                            const char* sID, const char* sCodigo, const char* sDescricao) {
        CodigoListaDef d;
        d.Registro = Cadastro();
        d.Edit = Edit;
        d.Lista = Lista;
        d.Detalhes = CdsDetalhes;
        d.Catalogo = Catalogo;
        const QString sql = QStringLiteral("SELECT %1, %2, Descricao AS %3, tabeSocial, Status FROM %4"
                                           " WHERE Status = 0 ORDER BY %2")
                                .arg(QString::fromLatin1(sID), QString::fromLatin1(sCodigo),
                                     QString::fromLatin1(sDescricao), QString::fromLatin1(sTabela));
        d.pCarregaCatalogo = [Catalogo, sql] { pRetornaDataSetServer(Catalogo, sql); };
        d.sCampoID = QString::fromLatin1(sID);
        d.sCampoCodigo = QString::fromLatin1(sCodigo);
        d.sCampoDescricao = QString::fromLatin1(sDescricao);
        m_pares << new CodigoLista(std::move(d), this);
    };
    par(DBEdtpAcid, LcbCodAcidTrab, CdsCodAcidTrab, "CodAcidTrab", "ID_CodAcidTrab", "tpAcid", "Dsc_CodAcidTrab");
    par(DBEdcodSitGeradora, LcbSitGeradora, CdsSitGeradora, "SitGeradora", "ID_SitGeradora", "codSitGeradora",
        "Dsc_SitGeradora");
    par(DBEddscLesao, LcbNatLesao, CdsNatLesao, "NatLesao", "ID_NatLesao", "dscLesao", "Dsc_NatLesao");
}

// Leaving the CID-10 code: its description and, when the employer's CNAE has
// an NTEP interval holding it, the question whether the nexus stands.
void TFrmCAT::DBEdcodCIDExit()
{
    const bool pesquisado = std::exchange(m_cidPesquisado, false);
    ClientDataSet* cat = Cadastro();
    if (!cat || !cat->IsEditing())
        return;
    DBEdcodCID->commit();
    const auto mostra = qScopeGuard([this, cat] {
        EdDscCID->setText(m_dscCID);
        EdCID_Nexo->setText(fTextoNexo(cat->FieldByName(QStringLiteral("Nexo"))->Value()));
    });
    Field* nexo = cat->FieldByName(QStringLiteral("Nexo"));
    const QString codigo = cat->FieldByName(QStringLiteral("codCID"))->AsString().trimmed();
    if (codigo.isEmpty()) {
        m_ultimoCID.clear();
        m_dscCID.clear();
        nexo->SetAsInteger(1);
        return;
    }
    if (codigo == m_ultimoCID)
        return;
    nexo->SetAsInteger(1);
    const ConsultaCID c = fConsultaCID(fInteiroCampo(cat, "ID_Cliente"), fInteiroCampo(cat, "ID_Admissao"),
                                       fInteiroCampo(cat, "ID_Ocupacao"), codigo);
    // A code picked in the search brings its description.
    if (!pesquisado)
        m_dscCID = c.descricao;
    if (m_dscCID.isEmpty()) {
        DBEdcodCID->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    if (c.cat1.isEmpty())
        return; // no nexus: the code is looked at again on the next exit
    if (Confirma(fPerguntaNTEP(codigo, m_dscCID, c.cnae, c.cat1, c.cat2))) {
        nexo->SetAsInteger(0);
        m_ultimoCID = codigo;
    } else {
        m_dscCID.clear();
        DBEdcodCID->setFocus();
    }
}

// "Pesquisar" of the CID-10: the picked code, with its description, goes
// through the check of a typed one (the NTEP question included).
void TFrmCAT::LbPesqCIDClick()
{
    QString codigo, descricao;
    if (!fPesquisaCID(codigo, descricao))
        return;
    ClientDataSet* cat = Cadastro();
    pEmEdicao(cat);
    cat->FieldByName(QStringLiteral("codCID"))->SetAsString(codigo);
    if (codigo != m_ultimoCID)
        m_ultimoCID.clear();
    m_cidPesquisado = true;
    m_dscCID = descricao;
    DBEdcodCIDExit();
}

void TFrmCAT::pAntesConfirmar()
{
    // Every save checks the whole notice, in one list.
    pAbreAgentes();
    ValidacaoCAT v;
    v.camposCAT = fVazios(Cadastro());
    v.temParte = !CdsCAT_ParteAtiginda->IsEmpty();
    v.temAgente = !CdsCAT_AgenteCausador->IsEmpty();
    v.camposLocal = fVazios(CdsCAT_Ad);
    v.temDataAtendimento = !CdsCAT_Atestado->FieldByName(QStringLiteral("dtAtendimento"))->IsNull();
    CdsCAT_Atestado->FieldByName(QStringLiteral("hrAtendimento"))->SetRequired(v.temDataAtendimento);
    v.camposAtendimento = fVazios(CdsCAT_Atestado);
    QStringList itens = fItensValidacaoCAT(v);
    pMsgCamposObrigatorios(itens);
    // The kit saves a row being changed: every save saves the notice.
    pEmEdicao(Cadastro());
}

void TFrmCAT::pRegistroGravado()
{
    PgcCAT->setTabVisible(PgcCAT->indexOf(TabShtEvento), true);
    LbID->setText(QStringLiteral("ID ") + QStringLiteral("%1").arg(IDCAT(), 7, 10, QLatin1Char('0')));
}

void TFrmCAT::pAbreEventos()
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    if (!ev->Active()) {
        if (ev->params().isEmpty())
            ev->FetchParams();
        ev->params()[0].value = 0;
        ev->params()[1].value = 0;
        ev->params()[2].value = 2210;
        ev->params()[3].value = IDCAT();
        ev->Open();
        GridEventos->SetColumns({QStringLiteral("ID_EveSocial"), QStringLiteral("Dsc_tpOperacao"),
                                 QStringLiteral("Dsc_Status"), QStringLiteral("nrRecibo"), QStringLiteral("Dta_Cad")},
                                {QStringLiteral("ID"), QStringLiteral("Operação"), QStringLiteral("Status"),
                                 QStringLiteral("Recibo"), QStringLiteral("Cadastro")});
    }
    pHabEventos();
}

void TFrmCAT::pHabEventos()
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    const bool incluir = fInteiroCampo(DM1->CdsCfgConn, "gerEveSocial", 1) == 0 && m_eSocialCliente == 0
                         && ev->Active();
    BtnInEvento->setEnabled(incluir);
    BtnEdEvento->setEnabled(incluir && !ev->IsEmpty());
}

void TFrmCAT::pEditaEvento(bool bIncluir)
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    ClientDataSet* cat = Cadastro();
    struct Fim {
        TFrmCAT* f;
        ClientDataSet* ev;
        ~Fim()
        {
            f->pHabEventos();
            ev->SetTag(0);
        }
    } fim{this, ev};
    if (bIncluir) {
        ev->SetTag(1);
        ev->Append();
        ev->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(m_empresaCliente);
        ev->FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(Contexto.cliente);
        ev->FieldByName(QStringLiteral("ID_Local"))->SetAsInteger(Contexto.local);
        ev->FieldByName(QStringLiteral("ID_Funcionario"))->SetAsInteger(Contexto.funcionario);
        ev->FieldByName(QStringLiteral("ID_Registro"))->SetAsInteger(IDCAT());
        ev->FieldByName(QStringLiteral("codEvento"))->SetAsInteger(2210);
    }
    TFrmeSocial_Eventos editor(this);
    SetTag(editor.LbID, fInteiroCampo(cat, "ID_EvS2210"));
    if (ShowModal(&editor) == mrOk && ev->Tag() >= 1) {
        pEmEdicao(cat);
        cat->FieldByName(QStringLiteral("ID_EvS2210"))->SetValue(ev->FieldByName(QStringLiteral("ID_EveSocial"))->Value());
        cat->FieldByName(QStringLiteral("tpOperacaoS2210"))->SetValue(ev->FieldByName(QStringLiteral("tpOperacao"))->Value());
        cat->FieldByName(QStringLiteral("SituacaoS2210"))->SetValue(ev->FieldByName(QStringLiteral("Situacao"))->Value());
        cat->FieldByName(QStringLiteral("StatusS2210"))->SetValue(ev->FieldByName(QStringLiteral("Status"))->Value());
        cat->Post();
        pAplicaJuntos({cat});
    }
}

void TFrmCAT::FormClose()
{
    TFrmCadastro::FormClose();
    for (ClientDataSet* d : {CdsDetalhes, CdsCodAcidTrab, CdsSitGeradora, CdsNatLesao, CdsPaises, CdsMedicos})
        d->Close();
    DM1->CdseSocial_Eventos->Close();
}

void TFrmCAT::RegistraCampos()
{
    // The body parts and causing agents the lists pick from in the search dialog.
    RegistraCamposModulo(QStringLiteral("CdsParteAtiginda"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_ParteAtingida", FieldType::SmallInt, 0, "ID"},
                                {"codParteAting", FieldType::String, 10, "Código", true, true},
                                {"Descricao", FieldType::String, 450, "Descrição", true, true},
                                {"tabeSocial", FieldType::SmallInt, 0, "eSocial"},
                                {"Status", FieldType::SmallInt, 0, "Status"},
                            });
        ds.FieldByName(QStringLiteral("codParteAting"))->SetDisplayWidth(13);
    });
    RegistraCamposModulo(QStringLiteral("CdsAgenteCausador"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_AgenteCausador", FieldType::SmallInt, 0, "ID"},
                                {"codAgntCausador", FieldType::String, 10, "Código", true, true},
                                {"Descricao", FieldType::String, 250, "Descrição", true, true},
                                {"tpAgenteCausador", FieldType::SmallInt, 0, "Tipo"},
                                {"tabeSocial", FieldType::SmallInt, 0, "eSocial"},
                                {"Status", FieldType::SmallInt, 0, "Status"},
                            });
        // Nine digits, wider than as many average letters.
        ds.FieldByName(QStringLiteral("codAgntCausador"))->SetDisplayWidth(13);
    });
    RegistraCamposModulo(QStringLiteral("CdsCAT"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_Cliente", FieldType::Integer, 0, "Cliente", false, false, true},
                                {"ID_Funcionario", FieldType::Integer, 0, "Funcionário", false, false, true},
                                {"ID_CAT", FieldType::Integer, 0, "ID", true},
                                {"ID_Admissao", FieldType::Integer, 0, "Admissão"},
                                {"ID_Ocupacao", FieldType::Integer, 0, "Ocupação"},
                                {"nrCat", FieldType::String, 40, "Número Recibo/CAT", true},
                                {"Dta_Emissao", FieldType::Date, 0, "Data Emissão", true, false, true},
                                {"dtAcid", FieldType::Date, 0, "Data Acidente", true, false, true},
                                {"hrAcid", FieldType::Time, 0, "Hora Acidente", true, false, true},
                                {"ID_CodAcidTrab", FieldType::SmallInt, 0, "Tipo de Acidente de Trabalho", false,
                                 false, true},
                                {"hrsTrabAntesAcid", FieldType::SmallInt, 0, "Horas Trabalhadas Antes do Acidente",
                                 false, false, true},
                                {"tpCat", FieldType::SmallInt, 0, "Tipo de CAT"},
                                {"indCatObito", FieldType::SmallInt, 0, "Houve Óbito?"},
                                {"dtObito", FieldType::Date, 0, "Data do Óbito"},
                                {"indComunPolicia", FieldType::SmallInt, 0, "Houve Registro Policial?"},
                                {"ID_SitGeradora", FieldType::SmallInt, 0, "Situação Geradora do Acidente ou Doença",
                                 false, false, true},
                                {"iniciatCAT", FieldType::SmallInt, 0, "A CAT foi Emitida por"},
                                {"tpLocal", FieldType::SmallInt, 0, "Tipo de Local do Acidente"},
                                {"codCNES", FieldType::String, 7, "CNES"},
                                {"ID_NatLesao", FieldType::SmallInt, 0, "Natureza da Lesão"},
                                {"codCID", FieldType::String, 4, "Cód. CID"},
                                {"dtCatOrig", FieldType::Date, 0, "Data CAT de Origem"},
                                {"nrRecCatOrig", FieldType::String, 40, "Número do Recibo/CAT de origem"},
                                {"Nexo", FieldType::SmallInt, 0, "Nexo"},
                                {"ID_EvS2210", FieldType::Integer, 0, "Evento S-2210"},
                                {"eSocial", FieldType::SmallInt, 0, "eSocial"},
                                {"tpCatCalc", FieldType::String, 20, "Tipo de CAT", true},
                                {"tpAcid", FieldType::String, 6, "Tipo de Acidente"},
                                {"Dsc_CodAcidTrab", FieldType::String, 450, "Tipo de Acidente de Trabalho"},
                                {"codSitGeradora", FieldType::String, 10, "Código Situação Geradora"},
                                {"Dsc_SitGeradora", FieldType::String, 150, "Situação Geradora", true},
                                {"dscLesao", FieldType::String, 10, "Código Natureza da Lesão"},
                                {"Dsc_NatLesao", FieldType::String, 550, "Natureza da Lesão"},
                                {"tpOperacaoS2210", FieldType::SmallInt, 0, "Operação S-2210"},
                                {"SituacaoS2210", FieldType::SmallInt, 0, "Situação S-2210"},
                                {"StatusS2210", FieldType::SmallInt, 0, "Status S-2210"},
                                {"nrReciboS2210", FieldType::String, 40, "Recibo S-2210"},
                            });
        for (const char* campo : {"Dta_Emissao", "dtAcid", "dtObito", "dtCatOrig"})
            pCampoData(ds, campo);
        ds.FieldByName(QStringLiteral("codCID"))->SetEditMask(QStringLiteral(">a99.9;0; "));
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCAT.cpp"
