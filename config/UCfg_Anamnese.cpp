/*
 * Runs a master-detail-detail editor: a questionnaire, the groups it asks and the questions of the
 * current group. Showing a questionnaire opens its groups, and moving through the groups reopens
 * the question list for the row reached. Including or editing first saves the questionnaire, then
 * opens a modal dialog on the same dataset, which posts and applies the entry. Tags carry state
 * between these steps: the position of an entry being appended and a switch that holds back the
 * question reload. Scope guards reset them, so new exits from the click handlers need no cleanup
 * of their own.
 */
#include "UCfg_Anamnese.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

// Kinds other than 1 and 2 fall to the default caption. The constructor relies on this when it
// passes 0 before a record is known.
QString fCaptionCfgAnamnese(int iTipo)
{
    switch (iTipo) {
    case 1:
        return QStringLiteral("Anamnese do Exame Físico");
    case 2:
        return QStringLiteral("Anamnese da Audiometria");
    default:
        return QStringLiteral(" Anamnese do Prontuário Clínico");
    }
}

// Moves the cursor to the last row as a side effect, so it must be called before Append and after
// the checks that may still end the action. Gaps are not filled: positions 1, 2 and 5 give 6. A
// closed list gives 1, like an empty one.
int fProximaPosicao(ClientDataSet* Cds)
{
    if (!Cds->Active() || Cds->IsEmpty())
        return 1;
    Cds->Last();
    return Cds->FieldByName(QStringLiteral("Posicao"))->AsInteger() + 1;
}

FiltroPesquisa fFiltroSexo(int iSexo)
{
    return iSexo == 2 ? FiltroPesquisa{} : FiltroPesquisa{QStringLiteral("Sexo"), iSexo};
}

// The index in this list is the key that ties several things together: the captions of
// fItensExame, the check boxes in CkbExames, the result of fExamesLiberados and the flags given to
// pNovaEntrada. Reordering or adding a field means changing the captions the same way.
QStringList fCamposExame()
{
    return {QStringLiteral("Admissional"), QStringLiteral("Periodico"),   QStringLiteral("RetTrabalho"),
            QStringLiteral("MudFuncao"),   QStringLiteral("Demissional"), QStringLiteral("Consulta")};
}

QStringList fItensExame()
{
    return {QStringLiteral("Exame Admissional"), QStringLiteral("Exame Periódico"),   QStringLiteral("Retorno ao Trabalho"),
            QStringLiteral("Mudança de Função"), QStringLiteral("Exame Demissional"), QStringLiteral("Consulta Médica")};
}

// Group flags 0, 0, 1, 0, 0, 0 give true, true, false, true, true, true: the third exam,
// RetTrabalho, is closed to the group's questions.
QList<bool> fExamesLiberados(const ClientDataSet* Grupo)
{
    QList<bool> r;
    for (const QString& c : fCamposExame())
        r << (Grupo->FieldByName(c)->AsInteger() == 0);
    return r;
}

namespace {

const QString kPergunta = QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?");

// Changing the groups or questions of a saved questionnaire is changing it:
// the edit right of module 100.
void pDireitoLista(const TFrmCadastro* Form)
{
    // A questionnaire not yet saved skips this check, because its groups and questions are still
    // part of creating it.
    if (Form->Gravado())
        fPermissao(30, 100, 0, nivModulo, opAlterar, true, true);
}

// Values are assigned by index, so the caller must list them in the provider's parameter order and
// pass no more than it has parameters. The parameters are fetched just when the dataset has none;
// later calls reuse them with new values.
void pAbreLista(ClientDataSet* Cds, const QVariantList& Valores)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    for (int i = 0; i < Valores.size(); ++i)
        Cds->params()[i].value = Valores[i];
    Cds->Open();
}

// A new entry: flags, position (the list's Tag) and Status.
void pNovaEntrada(ClientDataSet* Cds, const QList<int>& Exames)
{
    // A list shorter than the six fields is accepted: value(i) yields 0 past the end, which marks
    // the exam as used.
    const QStringList campos = fCamposExame();
    for (int i = 0; i < campos.size(); ++i)
        Cds->FieldByName(campos[i])->SetAsInteger(Exames.value(i));
    // The caller must have put the position in the Tag before appending; the click handlers set it
    // back to 0 when they finish.
    Cds->FieldByName(QStringLiteral("Posicao"))->SetAsInteger(Cds->Tag());
    Cds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
}

} // namespace

// --- The questionnaire ---------------------------------------------------------------------

TFrmCfg_Anamnese::TFrmCfg_Anamnese(QWidget* parent) : TFrmCadastro(100, parent)
{
    setObjectName(QStringLiteral("FrmCfg_Anamnese"));
    SetCaption(fCaptionCfgAnamnese(0));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);

    // Builds one list panel inside Gb. The dataset is returned, while the data source, grid and
    // buttons are written straight into the form's members through the reference parameters. Both
    // lists go through here, so they share the same layout and hooks.
    auto lista = [this](const char* sCds, const char* sProvedor, QGroupBox* Gb, const char* sGrid, DataSource*& Ds,
                        DBGrid*& Grid, QPushButton*& Inc, QPushButton*& Edi, QPushButton*& Exc) {
        auto* cds = new ClientDataSet(this);
        cds->setObjectName(QString::fromLatin1(sCds));
        cds->SetProviderName(QString::fromLatin1(sProvedor));
        cds->SetRemoteServer(DM1->DMCfg_Anamnese);
        // The right is checked in the dataset's own events and not in the buttons, so an insert,
        // edit or delete started from a dialog or bound control meets the same check.
        cds->BeforeInsert = [this](ClientDataSet&) { pDireitoLista(this); };
        cds->BeforeEdit = [this](ClientDataSet&) { pDireitoLista(this); };
        cds->BeforeDelete = [this](ClientDataSet&) { pDireitoLista(this); };
        Ds = new DataSource(cds, this);
        Grid = MakeNamed<DBGrid>(Gb, sGrid);
        Grid->setDataSource(Ds);
        Grid->SetReadOnly(true);
        Grid->horizontalHeader()->setStretchLastSection(true);
        Inc = MakeButton(Gb, "BtnIncluir", QStringLiteral("&Incluir"));
        Edi = MakeButton(Gb, "BtnEditar", QStringLiteral("&Editar"));
        Exc = MakeButton(Gb, "BtnExcluir", QStringLiteral("&Excluir"));
        auto* botoes = new QHBoxLayout;
        botoes->addStretch(1);
        botoes->addWidget(Inc);
        botoes->addWidget(Edi);
        botoes->addWidget(Exc);
        auto* vb = new QVBoxLayout(Gb);
        vb->addWidget(Grid, 1);
        vb->addLayout(botoes);
        return cds;
    };
    GbGrupos = Controle<QGroupBox>("GbGrupos", 1, 0, 2);
    GbGrupos->setTitle(QStringLiteral("Grupos de Perguntas (Patologias)"));
    CdsCfg_AnamGrupos = lista("CdsCfg_AnamGrupos", "DspCfg_AnamGrupos", GbGrupos, "DBGridGrupos", DsCfg_AnamGrupos,
                              DBGridGrupos, BtnIncluirGrupo, BtnEditarGrupo, BtnExcluirGrupo);
    GbItens = Controle<QGroupBox>("GbItens", 1, 2, 2);
    GbItens->setTitle(QStringLiteral("Perguntas (Patologias)"));
    CdsCfg_AnamItens = lista("CdsCfg_AnamItens", "DspCfg_AnamItens", GbItens, "DBGridItens", DsCfg_AnamItens,
                             DBGridItens, BtnIncluirItem, BtnEditarItem, BtnExcluirItem);
    // Multiple selection serves the deletion of questions, which works on the grid's selection.
    // Groups are deleted one at a time.
    DBGridItens->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridItens);
    // Hooked up after both lists exist, since pMudaGrupo uses the question dataset, its grid and
    // its buttons.
    CdsCfg_AnamGrupos->AfterScroll = [this](ClientDataSet&) { pMudaGrupo(); };

    for (QPushButton* b : {BtnIncluirGrupo, BtnEditarGrupo, BtnExcluirGrupo})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnGrupoClick(b); });
    for (QPushButton* b : {BtnIncluirItem, BtnEditarItem, BtnExcluirItem})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnItemClick(b); });
    // The test for an empty list comes before the click handler because the handler starts by
    // saving the questionnaire; a double click on an empty grid should not cause that save.
    connect(DBGridGrupos, &DBGrid::dblClicked, this, [this] {
        if (CdsCfg_AnamGrupos->Active() && !CdsCfg_AnamGrupos->IsEmpty())
            Guard([this] { BtnGrupoClick(BtnEditarGrupo); });
    });
    connect(DBGridItens, &DBGrid::dblClicked, this, [this] {
        if (CdsCfg_AnamItens->Active() && !CdsCfg_AnamItens->IsEmpty())
            Guard([this] { BtnItemClick(BtnEditarItem); });
    });
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(3, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado com o código"));
    resize(900, 520);
}

int TFrmCfg_Anamnese::IdCfg() const
{
    return Cadastro()->FieldByName(QStringLiteral("ID_AnamCFG"))->AsInteger();
}

void TFrmCfg_Anamnese::pPreparaModulo()
{
    ClientDataSet* cfg = Cadastro();
    const Field* tipo = cfg->FieldByName(QStringLiteral("Tipo_AnamCFG"));
    // A record already in edit state at this point is taken as a new one. Its kind then comes from
    // the field's Tag and is written into the record: a Tag of 2 gives the audiometry caption and
    // stores 2. Otherwise the caption follows the stored value and the record is left untouched.
    const bool novo = cfg->IsEditing();
    SetCaption(fCaptionCfgAnamnese(novo ? tipo->Tag() : tipo->AsInteger()));
    if (novo)
        cfg->FieldByName(QStringLiteral("Tipo_AnamCFG"))->SetAsInteger(tipo->Tag());
}

void TFrmCfg_Anamnese::pRegistroMostrado()
{
    pAbreGrupos();
}

void TFrmCfg_Anamnese::pAbreGrupos()
{
    const int id = IdCfg();
    // Opening the list can fire AfterScroll, which would load the questions as well. With the Tag
    // at 1 that call returns early, and the explicit pMudaGrupo at the end loads them once.
    SetTag(GbGrupos, 1);
    // An id that is not positive belongs to a questionnaire without a saved number; -1 is passed
    // in its place so that the list is still opened.
    pAbreLista(CdsCfg_AnamGrupos, {id > 0 ? id : -1});
    SetTag(GbGrupos, 0);
    DBGridGrupos->SetColumns({QStringLiteral("Descricao"), QStringLiteral("Posicao")},
                             {QStringLiteral("Grupos de Perguntas"), QStringLiteral("Posição")});
    pMudaGrupo();
}

void TFrmCfg_Anamnese::pMudaGrupo()
{
    GbItens->setTitle(QStringLiteral("Perguntas (Patologias)"));
    // While the Tag is 1 the title loses its group name, but the question list and the buttons
    // stay as they are. Whoever set the Tag has to bring them up to date afterwards.
    if (Tag(GbGrupos) == 1)
        return;
    ClientDataSet* g = CdsCfg_AnamGrupos;
    if (!g->Active() || g->IsEmpty()) {
        CdsCfg_AnamItens->Close();
    } else {
        // The questions depend on both keys, questionnaire first and group second, matching the
        // positional parameters of pAbreLista.
        pAbreLista(CdsCfg_AnamItens, {g->FieldByName(QStringLiteral("ID_AnamCFG"))->Value(),
                                      g->FieldByName(QStringLiteral("ID_PergGrupo"))->Value()});
        DBGridItens->SetColumns({QStringLiteral("Descricao")}, {QStringLiteral("Perguntas")});
        GbItens->setTitle(QStringLiteral("Perguntas (Patologias) - ")
                          + g->FieldByName(QStringLiteral("Descricao"))->AsString());
    }
    pHabBotoes();
}

// Including a question depends on there being a group, not on there being questions. The button
// that includes a group is left alone here, as an empty list must be able to get its first one.
void TFrmCfg_Anamnese::pHabBotoes()
{
    const bool grupos = CdsCfg_AnamGrupos->Active() && !CdsCfg_AnamGrupos->IsEmpty();
    BtnEditarGrupo->setEnabled(grupos);
    BtnExcluirGrupo->setEnabled(grupos);
    BtnIncluirItem->setEnabled(grupos);
    const bool itens = CdsCfg_AnamItens->Active() && !CdsCfg_AnamItens->IsEmpty();
    BtnEditarItem->setEnabled(itens);
    BtnExcluirItem->setEnabled(itens);
}

void TFrmCfg_Anamnese::pSalvaAntesLista(bool bGrupo)
{
    // Read before the save, because the save changes the answer of Gravado. The second Gravado
    // test below covers a save that left the record unsaved; reopening the groups then would gain
    // nothing.
    const bool novo = !Gravado();
    pSalvaAntes();
    if (bGrupo && novo && Gravado())
        pAbreGrupos();
}

void TFrmCfg_Anamnese::BtnGrupoClick(QPushButton* Sender)
{
    // Has to run before the Tag is set to 1: it may reopen the groups through pAbreGrupos, which
    // leaves the Tag at 0.
    pSalvaAntesLista(true);
    ClientDataSet* grupos = CdsCfg_AnamGrupos;
    ClientDataSet* catalogo = DM1->CdsPerg_Grupos;
    bool incluiu = false;
    QVariant escolhido;
    SetTag(GbGrupos, 1);
    // Runs on each return below and when an exception leaves the method. It is declared before the
    // dialog, so the dialog is destroyed first. The Tag is cleared at the top because pMudaGrupo
    // would otherwise return early. A deletion reloads the questions of the row now current; an
    // inclusion does so when the cursor stands on the chosen group; an edit keeps its group and
    // needs no reload.
    const auto fim = qScopeGuard([&] {
        SetTag(GbGrupos, 0);
        if (Sender == BtnExcluirGrupo) {
            if (grupos->IsEmpty())
                CdsCfg_AnamItens->Close();
            else
                pMudaGrupo();
        } else if (incluiu && grupos->FieldByName(QStringLiteral("ID_PergGrupo"))->Value() == escolhido) {
            pMudaGrupo();
        }
        grupos->SetTag(0);
        catalogo->Close();
        pHabBotoes();
    });
    if (Sender == BtnExcluirGrupo) {
        if (grupos->IsEmpty() || !Confirma(kPergunta))
            return;
        CursorEspera espera;
        // The group's questions go with it, in the same statement.
        pDescartaLinha(CdsCfg_AnamItens);
        CdsCfg_AnamItens->Close();
        grupos->Delete();
        pAplicaJuntos({grupos});
        return;
    }
    if (Sender == BtnIncluirGrupo) {
        if (fPesquisar(101, catalogo, {}, QStringLiteral("Descrição"),
                       QStringLiteral("Grupos de Perguntas (Patologias)"), 1, 1, 1)
                != mrOk
            || !catalogo->Active() || catalogo->IsEmpty())
            return;
        escolhido = catalogo->FieldByName(QStringLiteral("ID_PergGrupo"))->Value();
        // A catalogue group whose Status is not 0, or one the questionnaire already has, ends the
        // action without a message.
        if (catalogo->FieldByName(QStringLiteral("Status"))->AsInteger() != 0
            || grupos->Locate(QStringLiteral("ID_PergGrupo"), escolhido))
            return;
        // The questions shown belong to the previous group, and the one being added has none yet.
        CdsCfg_AnamItens->Close();
        // The position is worked out before Append, while the last stored row can still be read.
        // It waits in the Tag until the dialog's FormShow passes the dataset to pNovaEntrada.
        grupos->SetTag(fProximaPosicao(grupos));
        grupos->Append();
        // Just the questionnaire's key is filled in here. ID_PergGrupo must stay null, since the
        // dialog recognises a new entry by that null.
        grupos->FieldByName(QStringLiteral("ID_AnamCFG"))->SetAsInteger(IdCfg());
        incluiu = true;
    } else if (grupos->IsEmpty()) {
        return;
    }
    // The dataset must be set before ShowModal, because FormShow reads the current row through
    // this source.
    TFrmCfg_AnamGrupos dlg(this);
    dlg.DsGrupo->SetDataSet(grupos);
    ShowModal(&dlg);
}

void TFrmCfg_Anamnese::BtnItemClick(QPushButton* Sender)
{
    pSalvaAntesLista(false);
    ClientDataSet* grupos = CdsCfg_AnamGrupos;
    ClientDataSet* itens = CdsCfg_AnamItens;
    ClientDataSet* catalogo = DM1->CdsPerg_Anamnese;
    // As for groups, cleanup runs on each way out. No reload is needed here: question actions do
    // not move the group cursor.
    const auto fim = qScopeGuard([&] {
        itens->SetTag(0);
        catalogo->Close();
        pHabBotoes();
    });
    if (!grupos->Active() || grupos->IsEmpty() || !itens->Active())
        return;
    if (Sender == BtnExcluirItem) {
        if (!itens->IsEmpty())
            pExcluiSelecionados(itens, DBGridItens, true);
        return;
    }
    if (Sender == BtnIncluirItem) {
        // The group's sex narrows the search: a group with Sexo 1 is offered questions with Sexo
        // 1, and a group with 2 gets no filter.
        const FiltroPesquisa condicao = fFiltroSexo(grupos->FieldByName(QStringLiteral("Sexo"))->AsInteger());
        if (fPesquisar(103, catalogo, condicao, QStringLiteral("Descrição"),
                       QStringLiteral("Perguntas da Anamnese (Patologias)"), 1, 1, 1)
                != mrOk
            || !catalogo->Active() || catalogo->IsEmpty())
            return;
        const QVariant escolhida = catalogo->FieldByName(QStringLiteral("ID_Pergunta"))->Value();
        if (catalogo->FieldByName(QStringLiteral("Status"))->AsInteger() != 0
            || itens->Locate(QStringLiteral("ID_Pergunta"), escolhida))
            return;
        itens->SetTag(fProximaPosicao(itens));
        itens->Append();
        // Both parent keys are copied from the group entry, so the question lands under the group
        // shown. ID_Pergunta is left null as the mark of a new entry for the dialog.
        itens->FieldByName(QStringLiteral("ID_AnamCFG"))->SetValue(grupos->FieldByName(QStringLiteral("ID_AnamCFG"))->Value());
        itens->FieldByName(QStringLiteral("ID_PergGrupo"))->SetValue(grupos->FieldByName(QStringLiteral("ID_PergGrupo"))->Value());
    } else if (itens->IsEmpty()) {
        return;
    }
    TFrmCfg_AnamItens dlg(this);
    dlg.DsGrupo->SetDataSet(grupos);
    dlg.DsItem->SetDataSet(itens);
    ShowModal(&dlg);
}

// The base form closes first. A pending row is then dropped from each list before that list is
// closed, questions ahead of the groups they hang from.
void TFrmCfg_Anamnese::FormClose()
{
    TFrmCadastro::FormClose();
    for (ClientDataSet* l : {CdsCfg_AnamItens, CdsCfg_AnamGrupos}) {
        pDescartaLinha(l);
        l->Close();
    }
}

// Tipo_AnamCFG has a second role beyond its value: pPreparaModulo reads the kind of a new
// questionnaire from this field's Tag.
void TFrmCfg_Anamnese::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsCfg_Anamnese"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {{"ID_AnamCFG", FieldType::SmallInt, 0, "ID", true, true},
                             {"Descricao", FieldType::String, 30, "Descrição", true, true, true},
                             {"Tipo_AnamCFG", FieldType::SmallInt, 0, "Tipo"}});
        pCamposAuditoria(ds);
    });
}

// --- The entry dialogs ----------------------------------------------------------------------

TFrmCfg_AnamEntrada::TFrmCfg_AnamEntrada(QWidget* parent, const char* sCampoChave)
    : FormBase(parent), m_campoChave(QString::fromLatin1(sCampoChave))
{
}

// Called from the derived constructors and not from the base one, because the data source it binds
// is created by the derived class. The key field name given to the base constructor decides what
// the id box shows.
void TFrmCfg_AnamEntrada::pMontaPainel(DataSource* Ds, const QString& sRotulo, QWidget* Topo)
{
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* grade = new QGridLayout(dados);
    grade->setContentsMargins(10, 10, 10, 4);
    auto somenteLeitura = [](QLineEdit* e) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    };
    DBEdID = MakeNamed<DBEdit>(dados, "DBEdID");
    DBEdID->setDataSource(Ds);
    DBEdID->setDataField(m_campoChave);
    somenteLeitura(DBEdID);
    DBEdID->setMaximumWidth(80);
    // A plain edit not bound to the dataset; FormShow fills it, from the catalogue for a new entry
    // and from the entry itself otherwise.
    EdDescricao = MakeNamed<QLineEdit>(dados, "EdDescricao");
    somenteLeitura(EdDescricao);
    DBEdPosicao = MakeNamed<DBEdit>(dados, "DBEdPosicao");
    DBEdPosicao->setDataSource(Ds);
    DBEdPosicao->setDataField(QStringLiteral("Posicao"));
    DBEdPosicao->setMaximumWidth(80);
    grade->addWidget(MakeLabel(dados, "LbID", QStringLiteral("ID")), 0, 0);
    grade->addWidget(MakeLabel(dados, "LbDescricao", sRotulo), 0, 1);
    grade->addWidget(MakeLabel(dados, "LbPosicao", QStringLiteral("Posição")), 0, 2);
    grade->addWidget(DBEdID, 1, 0);
    grade->addWidget(EdDescricao, 1, 1);
    grade->addWidget(DBEdPosicao, 1, 2);
    auto* usado = MakeNamed<QGroupBox>(dados, "GbUtilizado");
    usado->setTitle(QStringLiteral("Utilizado no"));
    auto* g = new QGridLayout(usado);
    const QStringList campos = fCamposExame();
    const QStringList itens = fItensExame();
    for (int i = 0; i < campos.size(); ++i) {
        auto* c = MakeNamed<DBCheckBox>(usado, ("DBCkb" + campos[i]).toLatin1().constData());
        c->setText(itens[i]);
        c->setDataSource(Ds);
        c->setDataField(campos[i]);
        // Three boxes to a row: index 4, Exame Demissional, goes to row 1, column 1.
        g->addWidget(c, i / 3, i % 3);
        // Kept in the order of fCamposExame, which the question dialog relies on when it enables
        // the boxes by index.
        CkbExames << c;
    }
    grade->addWidget(usado, 2, 0, 1, 3);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(3, 1);

    Painel = fPainelCadastro(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (Topo)
        layout->addWidget(Topo);
    layout->addWidget(dados, 1);
    layout->addWidget(Painel.Panel);
    for (QPushButton* b : {Painel.BtnOk, Painel.BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
}

void TFrmCfg_AnamEntrada::BtnOkClick(QPushButton* Sender)
{
    if (Sender == Painel.BtnCancelar) {
        done(mrCancel);
        return;
    }
    ClientDataSet* ds = Entrada();
    // Should this throw, done is not reached and the dialog stays open with the entry as typed.
    pConfirmaLinha(ds);
    // Reopening loses the cursor position, so the new entry is found again by its key.
    // BtnGrupoClick compares the current row with the chosen group after the dialog closes and
    // depends on this. An edited entry keeps its place and skips the step.
    if (m_novo) {
        pReabreDataSet(ds);
        ds->Locate(m_campoChave, m_chave);
    }
    done(mrOk);
}

bool TFrmCfg_AnamEntrada::FormCloseQuery()
{
    return fPodeFecharLinha(Entrada());
}

void TFrmCfg_AnamEntrada::FormClose()
{
    pDescartaLinha(Entrada());
}

TFrmCfg_AnamGrupos::TFrmCfg_AnamGrupos(QWidget* parent) : TFrmCfg_AnamEntrada(parent, "ID_PergGrupo")
{
    setObjectName(QStringLiteral("FrmCfg_AnamGrupos"));
    SetCaption(QStringLiteral("Grupos de Perguntas  (Patologias)"));
    DsGrupo = new DataSource(this);
    pMontaPainel(DsGrupo, QStringLiteral("Descrição do Grupo de Perguntas(s)"));
    resize(560, 260);
}

ClientDataSet* TFrmCfg_AnamGrupos::Entrada() const
{
    return DsGrupo->DataSet();
}

void TFrmCfg_AnamGrupos::FormShow()
{
    ClientDataSet* g = Entrada();
    // Must be evaluated before the key is written further down, as that removes the null it tests.
    m_novo = g->IsEditing() && g->FieldByName(QStringLiteral("ID_PergGrupo"))->IsNull();
    if (!m_novo) {
        SetTag(this, 1);
        EdDescricao->setText(g->FieldByName(QStringLiteral("Descricao"))->AsString());
        return;
    }
    const ClientDataSet* catalogo = DM1->CdsPerg_Grupos;
    // Kept in a member because BtnOkClick needs the key after the list has been reopened.
    m_chave = catalogo->FieldByName(QStringLiteral("ID_PergGrupo"))->Value();
    EdDescricao->setText(catalogo->FieldByName(QStringLiteral("Descricao"))->AsString());
    g->FieldByName(QStringLiteral("ID_PergGrupo"))->SetValue(m_chave);
    g->FieldByName(QStringLiteral("Descricao"))->SetValue(catalogo->FieldByName(QStringLiteral("Descricao"))->Value());
    // The sex is copied into the entry because BtnItemClick later reads it there to filter the
    // questions on offer.
    g->FieldByName(QStringLiteral("Sexo"))->SetValue(catalogo->FieldByName(QStringLiteral("Sexo"))->Value());
    // Six zeros mark a new group as used in all six exams; the user then clears the ones that do
    // not apply.
    pNovaEntrada(g, {0, 0, 0, 0, 0, 0});
    SetCaption(windowTitle() + fSufixoNovoRegistro());
}

TFrmCfg_AnamItens::TFrmCfg_AnamItens(QWidget* parent) : TFrmCfg_AnamEntrada(parent, "ID_Pergunta")
{
    setObjectName(QStringLiteral("FrmCfg_AnamItens"));
    SetCaption(QStringLiteral("Perguntas (Patologias)"));
    DsGrupo = new DataSource(this);
    DsItem = new DataSource(this);
    GbGrupo = MakeNamed<QGroupBox>(this, "GbGrupo");
    GbGrupo->setTitle(QStringLiteral("Descrição do Documento Médico / Grupo de Pergunta(s)"));
    EdGrupo = MakeNamed<QLineEdit>(GbGrupo, "EdGrupo");
    EdGrupo->setReadOnly(true);
    SetReadOnlyLook(EdGrupo, true);
    EdGrupo->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(GbGrupo))->addWidget(EdGrupo);
    pMontaPainel(DsItem, QStringLiteral("Descrição"), GbGrupo);
    resize(600, 300);
}

// Confirming and discarding act on the question list. The group entry behind DsGrupo is just read
// by this dialog.
ClientDataSet* TFrmCfg_AnamItens::Entrada() const
{
    return DsItem->DataSet();
}

void TFrmCfg_AnamItens::FormShow()
{
    const ClientDataSet* g = DsGrupo->DataSet();
    ClientDataSet* i = Entrada();
    EdGrupo->setText(g->FieldByName(QStringLiteral("Descricao"))->AsString());
    // Done before the early return, so the limits hold for existing entries as well as new ones. A
    // box with no matching flag would get false and be disabled.
    const QList<bool> liberados = fExamesLiberados(g);
    for (int k = 0; k < CkbExames.size(); ++k)
        CkbExames[k]->setEnabled(liberados.value(k));
    m_novo = i->IsEditing() && i->FieldByName(QStringLiteral("ID_Pergunta"))->IsNull();
    if (!m_novo) {
        SetTag(this, 1);
        EdDescricao->setText(i->FieldByName(QStringLiteral("Descricao"))->AsString());
        return;
    }
    const ClientDataSet* catalogo = DM1->CdsPerg_Anamnese;
    m_chave = catalogo->FieldByName(QStringLiteral("ID_Pergunta"))->Value();
    EdDescricao->setText(catalogo->FieldByName(QStringLiteral("Descricao"))->AsString());
    i->FieldByName(QStringLiteral("ID_Pergunta"))->SetValue(m_chave);
    i->FieldByName(QStringLiteral("Descricao"))->SetValue(catalogo->FieldByName(QStringLiteral("Descricao"))->Value());
    QList<int> exames;
    // A new question starts with its group's flags: a group with 0, 0, 1, 0, 0, 0 gives the
    // question the same six values. The third exam is then marked unused and its box is disabled,
    // so the question cannot start out in an exam its group leaves out.
    for (const QString& c : fCamposExame())
        exames << g->FieldByName(c)->AsInteger();
    pNovaEntrada(i, exames);
    SetCaption(windowTitle() + fSufixoNovoRegistro());
}

} // namespace vemo

#include "moc_UCfg_Anamnese.cpp"
