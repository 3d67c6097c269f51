/*
 * Edits a risk agent together with three lists linked to it (health damages, control measures,
 * exams) and one row of medical conclusions. The base form handles the agent's own row and calls
 * the overrides here when a record is created, shown, validated or saved. Lists open when their
 * page is first shown, filtered by IdAgente(), which is -1 until the agent is saved. Each list
 * action therefore first drops a blank conclusion row, then saves the agent, then opens the list,
 * so that linked rows carry a real id.
 */
#include "UCadAgentes.h"

#include "UCadAge_Exames.h"
#include "URegrasRiscos.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

// Reads the single unit a record uses, which is enough for the combo to show its name. The full
// table below is read when a choice is to be made.
const QString kUnidade = QStringLiteral("SELECT ID_UniMedida,Descricao FROM Uni_Medida WHERE ID_UniMedida = %1");
const QString kUnidades = QStringLiteral("SELECT ID_UniMedida,Descricao FROM Uni_Medida ORDER BY Descricao");

// Changing a list of an agent is changing the agent: the edit right of
// module 108.
void pDireitoLista(ClientDataSet&)
{
    fPermissao(1, 108, 0, nivModulo, opAlterar, true, true);
}

DBCheckBox* caixa(QWidget* pai, DataSource* ds, const char* nome, const QString& texto, const char* campo)
{
    auto* c = MakeNamed<DBCheckBox>(pai, nome);
    c->setText(texto);
    c->setDataSource(ds);
    c->setDataField(QString::fromLatin1(campo));
    return c;
}

} // namespace

// Builds one tab with its dataset, grid and buttons. Names derive from sNome: "Age_Exames" gives
// CdsAge_Exames, TbsAge_Exames and DBGridAge_Exames. PgcAgente must exist already, and the order
// of the calls sets the tab index that pMudaPagina switches on. The returned struct holds plain
// pointers; the objects belong to the form and its pages.
TFrmCadAgentes::Lista TFrmCadAgentes::pCriaLista(const char* sNome, const QString& sTitulo, const char* sProvedor,
                                                 bool bEditar)
{
    Lista l;
    l.Cds = new ClientDataSet(this);
    l.Cds->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(sNome));
    l.Cds->SetProviderName(QString::fromLatin1(sProvedor));
    l.Cds->SetRemoteServer(DM1->DMRiscos);
    // All three kinds of change go through the same check, because adding or removing a linked row
    // counts as changing the agent.
    l.Cds->BeforeInsert = pDireitoLista;
    l.Cds->BeforeEdit = pDireitoLista;
    l.Cds->BeforeDelete = pDireitoLista;
    auto* pagina = MakeNamed<QWidget>(PgcAgente, (QStringLiteral("Tbs") + QString::fromLatin1(sNome)).toLatin1().constData());
    PgcAgente->addTab(pagina, sTitulo);
    l.Grid = MakeNamed<DBGrid>(pagina, (QStringLiteral("DBGrid") + QString::fromLatin1(sNome)).toLatin1().constData());
    l.Grid->setDataSource(new DataSource(l.Cds, this));
    l.Grid->SetReadOnly(true);
    // Several rows can be marked at once, which BtnExcluirClick relies on when it hands the grid
    // to pExcluiSelecionados.
    l.Grid->SetMultiSelect(true);
    l.Grid->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(l.Grid);
    l.BtnIncluir = MakeButton(pagina, "BtnIncluir", QStringLiteral("&Incluir"));
    l.BtnEditar = MakeButton(pagina, "BtnEditar", QStringLiteral("&Editar"));
    l.BtnExcluir = MakeButton(pagina, "BtnExcluir", QStringLiteral("&Excluir"));
    // The button is created for every list and merely hidden where rows have nothing to edit, so
    // the struct never carries an unset pointer.
    l.BtnEditar->setVisible(bEditar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(l.BtnIncluir);
    botoes->addWidget(l.BtnEditar);
    botoes->addWidget(l.BtnExcluir);
    auto* vb = new QVBoxLayout(pagina);
    vb->addWidget(l.Grid, 1);
    vb->addLayout(botoes);
    return l;
}

// The order matters in the lower half: the tab widget comes before the lists, and pages are added
// in the order pMudaPagina expects. The signals are connected at the end, so adding the first tab
// does not start loading data for an agent that is not there yet.
TFrmCadAgentes::TFrmCadAgentes(QWidget* parent) : TFrmCadastro(108, parent)
{
    setObjectName(QStringLiteral("FrmCadAgentes"));
    SetCaption(QStringLiteral("Agentes de Risco"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    DBEdcodFatRis = Campo<DBEdit>("LbcodFatRis", QStringLiteral("Código eSocial"), "DBEdcodFatRis", "codFatRis", 1, 0);
    LbObrigatorio = MakeLabel(PanelDados, "LbObrigatorio", QStringLiteral("*"));
    LbObrigatorio->setStyleSheet(QStringLiteral("color: red"));
    GradeDados->addWidget(LbObrigatorio, 2, 0, Qt::AlignRight | Qt::AlignTop);
    Rotulo("LbGrupo", QStringLiteral("Grupo de Risco"), 1, 1, 3);
    EdCodGrupo = Controle<QLineEdit>("EdCodGrupo", 1, 1);
    EdNomeGrupo = Controle<QLineEdit>("EdNomeGrupo", 1, 2, 2);
    // The group is the current row of DM1->CdsRiscos and is not chosen here, so its two boxes are
    // plain displays that pRegistroMostrado fills by hand.
    for (QLineEdit* e : {EdCodGrupo, EdNomeGrupo}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    CdsUniMedida = new ClientDataSet(this);
    CdsUniMedida->setObjectName(QStringLiteral("CdsUniMedida"));
    CmbUniMedida = Campo<DBLookupComboBox>("LbUniMedida", QStringLiteral("Unidade de Medida"), "CmbUniMedida",
                                           "ID_UniMedida", 2, 0, 2);
    CmbUniMedida->SetListDataSet(CdsUniMedida);
    CmbUniMedida->SetKeyField(QStringLiteral("ID_UniMedida"));
    CmbUniMedida->SetListField(QStringLiteral("Descricao"));
    // This callback is how the whole unit list gets loaded. Showing a record reads just that
    // record's unit, which spares a full read for users who never change it.
    pListaEscolha(CmbUniMedida, [this] { pCarregaUnidade(true); });
    LbCadastroUnidade = MakeLabel(PanelDados, "LbCadastroUnidade", QStringLiteral("<a href=\"#\">Cadastro</a>"));
    LbCadastroUnidade->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    GradeDados->addWidget(LbCadastroUnidade, 4, 1, Qt::AlignRight);
    ConnectGuarded(LbCadastroUnidade, &QLabel::linkActivated, this, [this] { LbCadastroUnidadeClick(); });
    DBEdLimite_Tolerancia = Campo<DBEdit>("LbLimite_Tolerancia", QStringLiteral("Limite Tolerância"),
                                          "DBEdLimite_Tolerancia", "Limite_Tolerancia", 2, 2);
    CmbTipo_Limite = Campo<DBIndexComboBox>("LbTipo_Limite", QStringLiteral("Tipo do Limite"), "CmbTipo_Limite",
                                            "Tipo_Limite", 2, 3);
    CmbTipo_Limite->addItems({QStringLiteral("Máximo Permitido"), QStringLiteral("Mínimo Exigido")});
    DBEdNivel_Acao = Campo<DBEdit>("LbNivel_Acao", QStringLiteral("Nível de Ação"), "DBEdNivel_Acao", "Nivel_Acao", 3, 0);
    DBCkbPontos_Avaliacao = Controle<DBCheckBox>("DBCkbPontos_Avaliacao", 3, 1);
    DBCkbPontos_Avaliacao->setText(QStringLiteral("Medição por Ponto Avaliação"));
    DBCkbPontos_Avaliacao->setDataSource(DsPadrao);
    DBCkbPontos_Avaliacao->setDataField(QStringLiteral("Pontos_Avaliacao"));
    DBCkbtabeSocial = Controle<DBCheckBox>("DBCkbtabeSocial", 3, 2);
    DBCkbtabeSocial->setText(QStringLiteral("Tabela eSocial"));
    DBCkbtabeSocial->setDataSource(DsPadrao);
    DBCkbtabeSocial->setDataField(QStringLiteral("tabeSocial"));
    // Shown for information only. Its value is set for new records and decides in
    // pRegistroMostrado whether the code can be typed.
    DBCkbtabeSocial->setEnabled(false);
    DBCkbStatus = CampoStatus(3, 3);

    auto* exibe = Controle<QGroupBox>("GbExibe", 4, 0, 3);
    exibe->setTitle(QStringLiteral("Exibe no"));
    auto* he = new QHBoxLayout(exibe);
    DBCkbPPRA = caixa(exibe, DsPadrao, "DBCkbPPRA", QStringLiteral("PPRA"), "PPRA");
    DBCkbLTCAT = caixa(exibe, DsPadrao, "DBCkbLTCAT", QStringLiteral("LTCAT"), "LTCAT");
    DBCkbPCMSO = caixa(exibe, DsPadrao, "DBCkbPCMSO", QStringLiteral("PCMSO"), "PCMSO");
    DBCkbASO = caixa(exibe, DsPadrao, "DBCkbASO", QStringLiteral("ASO"), "ASO");
    DBCkbPPP = caixa(exibe, DsPadrao, "DBCkbPPP", QStringLiteral("PPP"), "PPP");
    for (DBCheckBox* c : {DBCkbPPRA, DBCkbLTCAT, DBCkbPCMSO, DBCkbASO, DBCkbPPP})
        he->addWidget(c);
    auto* faz = Controle<QGroupBox>("GbFazParte", 4, 3);
    faz->setTitle(QStringLiteral("Faz Parte"));
    auto* hf = new QHBoxLayout(faz);
    DBCkbS2240 = caixa(faz, DsPadrao, "DBCkbS2240", QStringLiteral("S-2240"), "S2240");
    hf->addWidget(DBCkbS2240);

    PgcAgente = Controle<QTabWidget>("PgcAgente", 5, 0, 4);
    // This page holds index 0 and pRegistroMostrado hides its tab. Removing it would move the
    // other pages down by one and break the numbers in pMudaPagina.
    auto* enq = MakeNamed<QWidget>(PgcAgente, "TbsEnqLegais");
    PgcAgente->addTab(enq, QStringLiteral("Enquadramentos Legais"));
    CdsAge_EnqLegais = new ClientDataSet(this);
    CdsAge_EnqLegais->setObjectName(QStringLiteral("CdsAge_EnqLegais"));
    CdsAge_EnqLegais->SetProviderName(QStringLiteral("DspAge_EnqLegais"));
    CdsAge_EnqLegais->SetRemoteServer(DM1->DMRiscos);
    // The three calls give pages 1, 2 and 3, in this order.
    Danos = pCriaLista("Age_PosDanSaude", QStringLiteral("Possíveis Danos à Saúde"), "DpsAge_PosDanSaude", false);
    pAdicionaCampos(*Danos.Cds, {{"ID_Agente", FieldType::SmallInt, 0, "Agente"},
                                 {"ID_PosDanSaude", FieldType::SmallInt, 0, "ID", true},
                                 {"DscPosDanSaude", FieldType::String, 50, "Possíveis Danos à Saúde", true}});
    Medidas = pCriaLista("Age_MedControle", QStringLiteral("Medidas de Controle Propostas"), "DspAge_MedControle", false);
    pAdicionaCampos(*Medidas.Cds, {{"ID_Agente", FieldType::SmallInt, 0, "Agente"},
                                   {"ID_MedControle", FieldType::SmallInt, 0, "ID", true},
                                   {"Dsc_MedControle", FieldType::String, 100, "Medidas de Controle Propostas", true}});
    // The one list with an edit button. Its fields come from the exam form, which edits these very
    // rows, so both sides work from a single field list.
    Exames = pCriaLista("Age_Exames", QStringLiteral("Exames Solicitados"), "DspAge_Exames", true);
    TFrmCadAge_Exames::pCamposExames(*Exames.Cds);

    auto* conclusoes = MakeNamed<QWidget>(PgcAgente, "TbsConclusoes");
    PgcAgente->addTab(conclusoes, QStringLiteral("Conclusões e Orientações Médicas"));
    CdsAge_Ad = new ClientDataSet(this);
    CdsAge_Ad->setObjectName(QStringLiteral("CdsAge_Ad"));
    CdsAge_Ad->SetProviderName(QStringLiteral("DspAge_Ad"));
    CdsAge_Ad->SetRemoteServer(DM1->DMRiscos);
    pAdicionaCampos(*CdsAge_Ad, {{"ID_Agente", FieldType::SmallInt, 0, "Agente"},
                                 {"Conc_PPRA", FieldType::Memo, 0, "Conclusão PPRA"},
                                 {"Conc_LTCAT", FieldType::Memo, 0, "Conclusão LTCAT"},
                                 {"Conc_PCMAT", FieldType::Memo, 0, "Conclusão PCMAT"},
                                 {"Rec_PCMSO", FieldType::Memo, 0, "Informações Médicas PCMSO"},
                                 {"Tipo_RecPCMSO", FieldType::SmallInt, 0, "Tipo"}});
    // Only editing is hooked here. The blank row that pMudaPagina appends when the page is shown
    // is not a change made by the user and passes without the check.
    CdsAge_Ad->BeforeEdit = pDireitoLista;
    auto* dsAd = new DataSource(CdsAge_Ad, this);
    auto* gc = new QGridLayout(conclusoes);
    // A title goes in grid row 2 * linha and its memo in the row below: linha 1 uses rows 2 and 3.
    // That is why the check box after the four memos is placed in row 4.
    auto memo = [&](const char* nome, const QString& titulo, const char* campo, int linha, int coluna) {
        gc->addWidget(MakeLabel(conclusoes, "", titulo), 2 * linha, coluna);
        auto* m = MakeNamed<DBMemo>(conclusoes, nome);
        m->setDataSource(dsAd);
        m->setDataField(QString::fromLatin1(campo));
        gc->addWidget(m, 2 * linha + 1, coluna);
        return m;
    };
    DBMemoConc_PPRA = memo("DBMemoConc_PPRA", QStringLiteral("Conclusão do PPRA"), "Conc_PPRA", 0, 0);
    DBMemoConc_LTCAT = memo("DBMemoConc_LTCAT", QStringLiteral("Conclusão do LTCAT"), "Conc_LTCAT", 0, 1);
    DBMemoConc_PCMAT = memo("DBMemoConc_PCMAT", QStringLiteral("Conclusão do PCMAT"), "Conc_PCMAT", 1, 0);
    DBMemoRec_PCMSO = memo("DBMemoRec_PCMSO", QStringLiteral("Informações Médicas para o PCMSO"), "Rec_PCMSO", 1, 1);
    DBCkbTipo_RecPCMSO = caixa(conclusoes, dsAd, "DBCkbTipo_RecPCMSO",
                               QStringLiteral("Adicionar esta Recomendação ao PCMSO - Programa de Controle Médico de "
                                              "Saúde Ocupacional"),
                               "Tipo_RecPCMSO");
    gc->addWidget(DBCkbTipo_RecPCMSO, 4, 0, 1, 2);

    // The handlers keep pointers to the form's own members. BtnIncluirClick compares addresses to
    // learn which list it was given, so a copy of a Lista would be taken for the exam list.
    for (Lista* l : {&Danos, &Medidas, &Exames}) {
        ConnectGuarded(l->BtnIncluir, &QPushButton::clicked, this, [this, l] { BtnIncluirClick(*l); });
        ConnectGuarded(l->BtnExcluir, &QPushButton::clicked, this, [this, l] { BtnExcluirClick(*l); });
    }
    ConnectGuarded(Exames.BtnEditar, &QPushButton::clicked, this, [this] { BtnEditarExameClick(); });
    // The rows are tested before the edit handler is called because that handler saves the agent
    // first; a double click on an empty list must not cause a save.
    connect(Exames.Grid, &DBGrid::dblClicked, this, [this] {
        if (Exames.Cds->Active() && !Exames.Cds->IsEmpty())
            Guard([this] { BtnEditarExameClick(); });
    });
    connect(PgcAgente, &QTabWidget::currentChanged, this, [this](int i) { Guard([this, i] { pMudaPagina(i); }); });
    // "Desativado" decides whether the code is required.
    connect(DBCkbStatus, &QCheckBox::clicked, this, [this] { pCodigoObrigatorio(); });

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado com o código"));
    // The conclusions are registered as a detail of the agent, linked by ID_Agente. The three
    // lists are not: BtnIncluirClick applies its additions itself.
    AdicionaDetalhe(CdsAge_Ad, QStringLiteral("ID_Agente"));
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(11, 1);
    resize(860, 640);
}

// Returns -1 while the agent is unsaved or its id is null. pAbreLista passes that value on as the
// filter and later recognises it as "opened before the agent had an id".
int TFrmCadAgentes::IdAgente() const
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Agente"));
    return Gravado() && !id->IsNull() ? id->AsInteger() : -1;
}

// Fills a new agent from the current row of the risk group dataset, which therefore has to be
// positioned on the right group beforehand.
void TFrmCadAgentes::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    ClientDataSet* grupo = DM1->CdsRiscos;
    ds->FieldByName(QStringLiteral("ID_Risco"))->SetValue(grupo->FieldByName(QStringLiteral("ID_Risco"))->Value());
    // Starting values for the flags and the limit type. They are written to the fields, so the
    // bound controls show them and they are saved even if the user changes nothing.
    const struct {
        const char* campo;
        int valor;
    } padroes[] = {{"Tipo_Limite", 0}, {"Pontos_Avaliacao", 1}, {"S2240", 1}, {"tabeSocial", 1}, {"PPRA", 0},
                   {"LTCAT", 1},       {"PCMSO", 0},            {"ASO", 0},   {"PPP", 1}};
    for (const auto& p : padroes)
        ds->FieldByName(QString::fromLatin1(p.campo))->SetAsInteger(p.valor);
    // A code is proposed only for groups whose eSocial flag is 0, from the group's own code. An
    // empty proposal leaves the field untouched.
    if (grupo->FieldByName(QStringLiteral("eSocial"))->AsInteger() == 0) {
        const QString codigo = fCodFatRisAgente(grupo->FieldByName(QStringLiteral("codFatRis"))->AsString());
        if (!codigo.isEmpty())
            ds->FieldByName(QStringLiteral("codFatRis"))->SetAsString(codigo);
    }
}

// Completes what the bound controls cannot do alone: the unit's name, the group boxes, what this
// user may change, and the first list. It runs for new and existing records alike.
void TFrmCadAgentes::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    // Swaps the standard new-record suffix in the title for this form's longer wording; if the
    // suffix is not in the title, nothing changes.
    if (!Gravado())
        setWindowTitle(windowTitle().replace(fSufixoNovoRegistro(), QStringLiteral(" - Incluindo Novo Registro")));
    pCarregaUnidade(false);
    ClientDataSet* grupo = DM1->CdsRiscos;
    EdCodGrupo->setText(grupo->FieldByName(QStringLiteral("codFatRis"))->AsString());
    EdNomeGrupo->setText(grupo->FieldByName(QStringLiteral("Descricao"))->AsString());

    const int usuario = DM1->CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
    const int tipo = DM1->CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger();
    // Only the maintenance user or a user of type 1 may change the status; for others the box is
    // greyed out.
    DBCkbStatus->setEnabled(usuario == kID_UsuarioManutencao || tipo == 1);
    // The code can be typed when tabeSocial is not zero. New agents start with 1, so theirs is
    // open.
    pHabDBEdit(DBEdcodFatRis, ds->FieldByName(QStringLiteral("tabeSocial"))->AsInteger() != 0);
    pCodigoObrigatorio();

    PgcAgente->setTabVisible(0, false);
    // With signals on, a change of page would run pMudaPagina through the connection as well as by
    // the call below. That call cannot be dropped either, because setting the index that is
    // already current sends no signal.
    const QSignalBlocker bloqueio(PgcAgente);
    PgcAgente->setCurrentIndex(1);
    pMudaPagina(1);
}

// Status 1 lifts the requirement; any other status demands the code and shows the red asterisk.
// The required mark sits on the dataset field, not on this record, so it has to be worked out
// again for each record shown and each click on the box.
void TFrmCadAgentes::pCodigoObrigatorio()
{
    const bool ativo = Cadastro()->FieldByName(QStringLiteral("Status"))->AsInteger() != 1;
    Cadastro()->FieldByName(QStringLiteral("codFatRis"))->SetRequired(ativo);
    LbObrigatorio->setVisible(ativo);
}

// The mark is refreshed first, since the check that follows goes by it and the status may have
// changed since it was last set.
void TFrmCadAgentes::pValidaRegistro()
{
    pCodigoObrigatorio();
    pValidaCamposObrigatorios(Cadastro());
}

// With bTodas it loads every unit, in order of description; otherwise just the unit of the current
// record.
void TFrmCadAgentes::pCarregaUnidade(bool bTodas)
{
    if (bTodas) {
        pRetornaDataSetServer(CdsUniMedida, kUnidades);
        return;
    }
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_UniMedida"));
    // A null id or one below 1 becomes -1, which keeps the SQL well formed: unit 7 asks for "= 7",
    // a missing unit for "= -1".
    pRetornaDataSetServer(CdsUniMedida, kUnidade.arg(id->IsNull() || id->AsInteger() < 1 ? -1 : id->AsInteger()));
}

// Lets the user pick a unit through the search window and stores its id in the agent.
void TFrmCadAgentes::LbCadastroUnidadeClick()
{
    ClientDataSet* unidades = DM1->CdsUni_Medida;
    // The unit dataset is shared through DM1, so it is closed on every way out. The guard runs at
    // the end of the function, after the chosen id has been read from it.
    const auto fecha = qScopeGuard([unidades] { unidades->Close(); });
    if (fPesquisar(9, unidades, {}, QStringLiteral("Descrição"), QStringLiteral("Unidades de Medida"), 1, 1, 1)
        != mrOk)
        return;
    ClientDataSet* ds = Cadastro();
    // The agent may be merely displayed at this point. It is put in edit mode only after a unit
    // was chosen, so a cancelled search leaves it unmodified.
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(QStringLiteral("ID_UniMedida"))->SetValue(unidades->FieldByName(QStringLiteral("ID_UniMedida"))->Value());
    // The combo's list may not contain the new unit, as it can hold just the previous one.
    // Reloading by the new id makes its name appear.
    pCarregaUnidade(false);
}

// Opens a list for the current agent, and reopens one that was opened with -1 once a real id
// exists. Example: a list opened for a new agent has parameter -1; after the save gives id 12 it
// is closed and opened with 12. Called again with 12 in place it returns at once, keeping the
// current row.
void TFrmCadAgentes::pAbreLista(ClientDataSet* Cds)
{
    const int id = IdAgente();
    if (Cds->Active()) {
        if (Cds->params().isEmpty() || Cds->params()[0].value.toInt() != -1 || id < 0)
            return;
        Cds->Close();
    }
    // The parameters come from the provider and are needed before the first one can be filled.
    // They are fetched only when there are none yet.
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->params()[0].value = id;
    Cds->Open();
}

// Loads the data of a page the first time it is needed; returning to it costs nothing because
// pAbreLista leaves an open list alone. The case numbers are tab indexes and depend on the order
// in which the constructor adds the pages.
void TFrmCadAgentes::pMudaPagina(int iPagina)
{
    CursorEspera espera;
    switch (iPagina) {
    case 1:
        pAbreLista(Danos.Cds);
        // The columns are set after opening, on each visit, and limit the grid to the id and the
        // description out of all the fields in the list.
        Danos.Grid->SetColumns({QStringLiteral("ID_PosDanSaude"), QStringLiteral("DscPosDanSaude")});
        break;
    case 2:
        pAbreLista(Medidas.Cds);
        Medidas.Grid->SetColumns({QStringLiteral("ID_MedControle"), QStringLiteral("Dsc_MedControle")});
        break;
    case 3:
        pAbreLista(Exames.Cds);
        Exames.Grid->SetColumns({QStringLiteral("ID_Exame"), QStringLiteral("Dsc_Exame")});
        break;
    case 4:
        pAbreLista(CdsAge_Ad);
        // The conclusions are typed in the agent's one row.
        if (CdsAge_Ad->IsEmpty() && !CdsAge_Ad->IsEditing()) {
            // The memos need a row to type into, so an agent without conclusions gets one at once.
            // The test for editing keeps a return to the page from starting a second row. If
            // nothing is typed, pDescartaConclusaoVazia takes it away again.
            CdsAge_Ad->Append();
            CdsAge_Ad->FieldByName(QStringLiteral("Tipo_RecPCMSO"))->SetAsInteger(1);
            // Before the first save there is no id to write, so the field is left alone for a new
            // agent.
            if (IdAgente() > 0)
                CdsAge_Ad->FieldByName(QStringLiteral("ID_Agente"))->SetAsInteger(IdAgente());
        }
        break;
    default:
        break;
    }
    // Runs for the pages without a list as well, since the state of the buttons depends on the
    // datasets and not on the page.
    pHabBotoes();
}

// Removing and editing need at least one row in an open list. The include buttons are left alone
// because BtnIncluirClick opens the list itself when needed.
void TFrmCadAgentes::pHabBotoes()
{
    auto temLinhas = [](const Lista& l) { return l.Cds->Active() && !l.Cds->IsEmpty(); };
    Danos.BtnExcluir->setEnabled(temLinhas(Danos));
    Medidas.BtnExcluir->setEnabled(temLinhas(Medidas));
    Exames.BtnEditar->setEnabled(temLinhas(Exames));
    Exames.BtnExcluir->setEnabled(temLinhas(Exames));
}

// Cancels the row pMudaPagina appended if the user typed nothing in it, so that merely visiting
// the page creates no record. Only a row in insert state qualifies; an existing one whose texts
// were cleared stays. Texts made of spaces count as empty, and one memo with real text keeps the
// row. The check box is not consulted, since it starts as 1 in a blank row.
void TFrmCadAgentes::pDescartaConclusaoVazia()
{
    if (!CdsAge_Ad->Active() || CdsAge_Ad->State() != DataSetState::Insert)
        return;
    for (const char* campo : {"Conc_PPRA", "Conc_LTCAT", "Conc_PCMAT", "Rec_PCMSO"}) {
        if (!CdsAge_Ad->FieldByName(QString::fromLatin1(campo))->AsString().trimmed().isEmpty())
            return;
    }
    CdsAge_Ad->Cancel();
}

// Without this, a visit to the conclusions page would have a blank detail row saved along with the
// agent.
void TFrmCadAgentes::pAntesConfirmar()
{
    pDescartaConclusaoVazia();
}

// IdAgente() now returns the real id, so pAbreLista reopens the lists that were opened with -1.
// Lists not visited yet are opened here too.
void TFrmCadAgentes::pRegistroGravado()
{
    // The lists opened while the agent was new take its id.
    for (ClientDataSet* c : {Danos.Cds, Medidas.Cds, Exames.Cds})
        pAbreLista(c);
    pHabBotoes();
}

// Adds the items picked in a search to one of the lists. The agent is saved before the search
// because the new rows need its id; the blank conclusion row goes first so that the save does not
// include it.
void TFrmCadAgentes::BtnIncluirClick(Lista& L)
{
    pDescartaConclusaoVazia();
    pSalvaAntes();
    pAbreLista(L.Cds);
    // Describes one search so that a single loop can serve the three lists. Field names are kept
    // in pairs because they differ between the two sides: an exam is ID_Produto in the searched
    // dataset and ID_Exame in the list.
    struct Busca {
        qint16 modulo;
        ClientDataSet* alvo;
        FiltroPesquisa condicao;
        QString titulo;
        QString campoAlvo;   // the id in the searched dataset
        QString nomeAlvo;    // the name in the searched dataset
        QString campoLista;  // the id in the list
        QString nomeLista;   // the name in the list
    };
    Busca b;
    if (&L == &Danos) {
        b = {113, DM1->CdsPos_DanSaude, {}, QStringLiteral("Possíveis Danos a Saúde"),
             QStringLiteral("ID_PosDanSaude"), QStringLiteral("Descricao"), QStringLiteral("ID_PosDanSaude"),
             QStringLiteral("DscPosDanSaude")};
    } else if (&L == &Medidas) {
        b = {13, DM1->CdsMed_Controle, FiltroPesquisa{QStringLiteral("Ativos")},
             QStringLiteral("Medidas de Controle Propostas"), QStringLiteral("ID_MedControle"), QStringLiteral("Descricao"),
             QStringLiteral("ID_MedControle"), QStringLiteral("Dsc_MedControle")};
    } else {
        b = {4, DM1->CdsProdutos, FiltroPesquisa{QStringLiteral("ExamesComplementares")},
             QStringLiteral("Exames Complementares"), QStringLiteral("ID_Produto"), QStringLiteral("Descricao"),
             QStringLiteral("ID_Exame"), QStringLiteral("Dsc_Exame")};
        // The exam search reads the prices of the first price table.
        SetTag(DM1->CdsProdutos, 4);
        SetTag(DM1->CdsEmpConn, 1);
    }
    // Declared after b, which it captures by reference, so it runs while b still exists. It closes
    // the shared search dataset and refreshes the buttons after a cancelled search or an error as
    // well as after success.
    const auto fecha = qScopeGuard([this, &b] {
        b.alvo->Close();
        pHabBotoes();
    });
    if (fPesquisar(b.modulo, b.alvo, b.condicao, QStringLiteral("Descrição"), b.titulo, 1, 1, 0) != mrOk)
        Abort();
    const int agente = IdAgente();
    const int usuario = DM1->CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
    // The chosen rows are read from DM1->CdsTmp, not from the searched dataset, but under the
    // searched dataset's field names.
    ClientDataSet* escolhidos = DM1->CdsTmp;
    bool incluiu = false;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QVariant id = escolhidos->FieldByName(b.campoAlvo)->Value();
        // Items already in the list are passed over: with 3 and 5 in the list, choosing 5 and 8
        // adds just 8. As each row is posted before the next lookup, an id chosen twice is also
        // added once.
        if (L.Cds->Locate(b.campoLista, id))
            continue;
        L.Cds->Append();
        L.Cds->FieldByName(QStringLiteral("ID_Agente"))->SetAsInteger(agente);
        L.Cds->FieldByName(b.campoLista)->SetValue(id);
        L.Cds->FieldByName(b.nomeLista)->SetAsString(escolhidos->FieldByName(b.nomeAlvo)->AsString());
        if (&L == &Exames) {
            // The defaults go in first, so the values taken from the chosen exam and the logged
            // user are written over them and not the other way round.
            pPadroesExameAgente(L.Cds);
            // Looked up with FindField because the chosen rows may lack this field. When it is
            // missing or null the value becomes 1, the one that leaves the dismissal box of the
            // exam form enabled.
            const Field* obrig = escolhidos->FindField(QStringLiteral("Obrig_Dem"));
            L.Cds->FieldByName(QStringLiteral("ObrigDem_Exame"))->SetAsInteger(obrig && !obrig->IsNull() ? obrig->AsInteger() : 1);
            L.Cds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(usuario);
        }
        L.Cds->Post();
        // Rows are posted one by one but applied together after the loop. If every chosen item was
        // already there this stays false and nothing is sent.
        incluiu = true;
    }
    if (incluiu)
        pAplicaJuntos({L.Cds});
}

// Follows the same order as an inclusion: drop the blank conclusion, save the agent, open the
// list.
void TFrmCadAgentes::BtnExcluirClick(Lista& L)
{
    pDescartaConclusaoVazia();
    pSalvaAntes();
    pAbreLista(L.Cds);
    // Placed before the test for an empty list, so the buttons are refreshed on that early exit
    // too.
    const auto hab = qScopeGuard([this] { pHabBotoes(); });
    if (L.Cds->IsEmpty())
        return;
    pExcluiSelecionados(L.Cds, L.Grid, true);
}

// Opens the exam form on the list's current row. pAbreLista does not reopen a list that already
// has the agent's id, so the row the user selected is still the current one when the form appears.
void TFrmCadAgentes::BtnEditarExameClick()
{
    pDescartaConclusaoVazia();
    pSalvaAntes();
    pAbreLista(Exames.Cds);
    if (Exames.Cds->IsEmpty())
        return;
    TFrmCadAge_Exames dlg(this);
    // The exam form works on this very dataset, not on a copy, so its changes show in the grid
    // directly. It must be attached before ShowModal, because the form reads the row as soon as it
    // is shown.
    dlg.DsExame->SetDataSet(Exames.Cds);
    dlg.EdAgente->setText(Cadastro()->FieldByName(QStringLiteral("Descricao"))->AsString());
    ShowModal(&dlg);
    pHabBotoes();
}

// The blank conclusion row is dropped before the base form decides, so that it does not count as a
// pending change.
bool TFrmCadAgentes::FormCloseQuery()
{
    pDescartaConclusaoVazia();
    return TFrmCadastro::FormCloseQuery();
}

// The base form closes its own part first. Then each secondary dataset gives up its pending row
// and is closed, so that the next record starts from closed lists and pAbreLista filters them by
// the new id.
void TFrmCadAgentes::FormClose()
{
    TFrmCadastro::FormClose();
    for (ClientDataSet* c : {Danos.Cds, Medidas.Cds, Exames.Cds, CdsAge_EnqLegais, CdsAge_Ad, CdsUniMedida}) {
        pDescartaLinha(c);
        c->Close();
    }
}

// Registers the agent's fields under the dataset name CdsAgentes, as a function applied to a
// dataset passed in. The constructor, pNovoRegistro and the validation refer to these fields by
// name, so a change here has to be followed there.
void TFrmCadAgentes::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsAgentes"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_Agente", FieldType::SmallInt, 0, "ID", true, true},
                                {"ID_Risco", FieldType::SmallInt, 0, "Grupo"},
                                {"Descricao", FieldType::String, 160, "Descrição", true, true, true},
                                {"codFatRis", FieldType::String, 9, "Código", true, true},
                                {"ID_UniMedida", FieldType::SmallInt, 0, "Unidade de Medida", false, false, true},
                                {"Limite_Tolerancia", FieldType::Float, 0, "Limite Tolerância"},
                                {"Tipo_Limite", FieldType::SmallInt, 0, "Tipo do Limite"},
                                {"Nivel_Acao", FieldType::Float, 0, "Nível de Ação"},
                                {"Pontos_Avaliacao", FieldType::SmallInt, 0, "Medição por Ponto Avaliação"},
                                {"PPRA", FieldType::SmallInt, 0, "PPRA"},
                                {"LTCAT", FieldType::SmallInt, 0, "LTCAT"},
                                {"PCMSO", FieldType::SmallInt, 0, "PCMSO"},
                                {"ASO", FieldType::SmallInt, 0, "ASO"},
                                {"PPP", FieldType::SmallInt, 0, "PPP"},
                                {"S2240", FieldType::SmallInt, 0, "S-2240"},
                                {"tabeSocial", FieldType::SmallInt, 0, "Tabela eSocial"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadAgentes.cpp"
