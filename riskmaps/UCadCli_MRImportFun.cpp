/*
 * Builds the window that searches a client's functions by name, gathers the wanted ones in a
 * second list and imports them into one fixed sector of the map. Each search replaces the list of
 * results, while the selection is an in-memory dataset that survives from one search to the next.
 * One table of fields shapes both lists, so rows are copied between them by field name. Every
 * change to either list ends by refreshing the add and remove links. Confirming sends each
 * selected row with the map and sector it was found in, and closing the window empties both lists.
 */
#include "UCadCli_MRImportFun.h"
#include "UCadCli_MRImport.h"
#include "UEstruturaMapa.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

// The fields of both lists, with their titles; the map and the GHE hidden.
const struct CampoFuncao {
    // The key that ties the table to both datasets: it creates the field in the selection and
    // finds it in the search result.
    const char* nome;
    // Null marks a field that is carried along but not shown, such as ID_MapRisco, which the
    // confirm step still needs.
    const char* titulo;
    FieldType tipo;
    // Used only when the selection's fields are created: the length for the text fields, 0 for the
    // integers.
    int tamanho;
} kCamposFuncao[] = {{"DscFuncao", "Função", FieldType::String, 60},
               {"Cod_CBO", "CBO", FieldType::String, 6},
               {"ID_Funcao", "ID", FieldType::Integer, 0},
               {"DscSetor", "Setor", FieldType::String, 60},
               {"ID_Setor", "ID", FieldType::Integer, 0},
               {"NomeLocal", "Local do Levantamento", FieldType::String, 60},
               {"ID_Local", "ID", FieldType::Integer, 0},
               {"ID_MapRisco", nullptr, FieldType::Integer, 0},
               {"ID_GHE", nullptr, FieldType::Integer, 0},
               {"GFIP", "GFIP", FieldType::Integer, 0}};

// Applies titles, visibility, the CBO mask and the sort order to either list. The fields must
// already exist, so it runs after CreateDataSet for the selection and after SetData for the
// results.
void pRotulosFuncao(ClientDataSet* Cds)
{
    for (const auto& c : kCamposFuncao) {
        Field* f = Cds->FindField(QString::fromLatin1(c.nome));
        // A field that the dataset does not have is skipped, so a search result need not carry
        // every field of the table.
        if (!f)
            continue;
        // The titles hold accented letters and are decoded as UTF-8, whereas the field names are
        // plain ASCII and Latin-1 is enough for them.
        if (c.titulo)
            f->SetDisplayLabel(QString::fromUtf8(c.titulo));
        else
            f->SetVisible(false);
    }
    // Cod_CBO is six characters long with no dash, and the mask supplies it for display: 715210
    // shows as 7152-10.
    if (Field* cbo = Cds->FindField(QStringLiteral("Cod_CBO")))
        cbo->SetEditMask(QStringLiteral("9999-99;0;_"));
    // Keeps the list in name order, so functions added later appear in their alphabetical place
    // and not at the end.
    Cds->SetIndexFieldNames(QStringLiteral("DscFuncao"));
}

} // namespace

// Takes the destination (map, survey and sector) and the client whose functions may be searched.
// The selection dataset is made ready here, before any search, while the results dataset stays
// closed until pPesquisa fills it.
TFrmCadCli_MRImportFun::TFrmCadCli_MRImportFun(int iID_MapRisco, int iID_Cliente, int iLevantamento, int iID_Setor,
                                               const QString& sSetor, QWidget* parent)
    : FormBase(parent)
    , m_mapa(iID_MapRisco)
    , m_cliente(iID_Cliente)
    , m_levantamento(iLevantamento)
    , m_setor(iID_Setor)
{
    setObjectName(QStringLiteral("FrmCadCli_MRImportFun"));
    setWindowTitle(
        QStringLiteral("Vemo® q5 -  Elaboração do PPRA - Assistente de Importação de Funções (%1)").arg(sSetor));
    CdsFuncoes = new ClientDataSet(this);
    CdsFun_Selecionadas = new ClientDataSet(this);
    // No query feeds the selection, so its fields are declared by hand; they must all be added
    // before CreateDataSet opens it empty.
    for (const auto& c : kCamposFuncao)
        CdsFun_Selecionadas->AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    CdsFun_Selecionadas->CreateDataSet();
    pRotulosFuncao(CdsFun_Selecionadas);

    // The source: the map's client (its positions are its own records, so
    // only its maps can lend them).
    pCriaClienteImportacao(this, iID_Cliente, EdCod_Cliente, EdNome_Cliente);
    EdTextoPesquisa = MakeNamed<QLineEdit>(this, "EdTextoPesquisa");
    // The same 60 characters as DscFuncao in the field table, the name being searched.
    EdTextoPesquisa->setMaxLength(60);
    // Enter in this edit is what starts a search; the window has no button for it.
    connect(EdTextoPesquisa, &QLineEdit::returnPressed, this, [this] { Guard([this] { pPesquisa(); }); });
    CmbTipoPesquisa = MakeNamed<QComboBox>(this, "CmbTipoPesquisa");
    // The position in this list is sent to the server as the kind of search: 0 for the initials, 1
    // for any part of the text, 2 for an exact match. Reordering or inserting items would change
    // what the server is asked for.
    CmbTipoPesquisa->addItems({QStringLiteral("Pelas Iniciais"), QStringLiteral("Em qualquer parte do texto"),
                               QStringLiteral("Exata")});
    CmbTipoPesquisa->setCurrentIndex(0);
    auto* origem = new QGridLayout;
    origem->addWidget(MakeLabel(this, "LbCod_Cliente", QStringLiteral("Informe de onde Deseja Importar")), 0, 0, 1, 2);
    origem->addWidget(EdCod_Cliente, 1, 0);
    origem->addWidget(EdNome_Cliente, 1, 1);
    origem->addWidget(
        MakeLabel(this, "LbTextoPesquisa", QStringLiteral("Digite o nome da Função que você gostaria de pesquisar")), 2,
        0, 1, 2);
    origem->addWidget(MakeLabel(this, "LbTipoPesquisa", QStringLiteral("Tipo da Pesquisa")), 2, 2);
    origem->addWidget(EdTextoPesquisa, 3, 0, 1, 2);
    origem->addWidget(CmbTipoPesquisa, 3, 2);
    origem->setColumnStretch(1, 1);

    // The functions found.
    auto* grbFuncoes = MakeNamed<QGroupBox>(this, "GrbFuncoes");
    grbFuncoes->setTitle(QStringLiteral("Funções Encontradas"));
    DBGridFuncoes = MakeNamed<DBGrid>(grbFuncoes, "DBGridFuncoes");
    DBGridFuncoes->setDataSource(new DataSource(CdsFuncoes, this));
    DBGridFuncoes->SetReadOnly(true);
    auto* vf = new QVBoxLayout(grbFuncoes);
    vf->addWidget(DBGridFuncoes);
    // A double click does the same as the link that adds one row; the selection's grid mirrors it
    // with removal.
    ConnectGuarded(DBGridFuncoes, &DBGrid::dblClicked, this, [this] { pAdiciona(false); });

    // The links between the lists.
    auto* grbAdicionar = MakeNamed<QGroupBox>(this, "GrbAdicionar");
    grbAdicionar->setTitle(QStringLiteral("Adicionar"));
    LbSel_Registro = fLinkMapa(grbAdicionar, "LbSel_Registro", QStringLiteral("Adicionar »"));
    LbSel_Todos = fLinkMapa(grbAdicionar, "LbSel_Todos", QStringLiteral("Todos »"));
    auto* va = new QVBoxLayout(grbAdicionar);
    va->addWidget(LbSel_Registro);
    va->addWidget(LbSel_Todos);
    auto* grbRemover = MakeNamed<QGroupBox>(this, "GrbRemover");
    grbRemover->setTitle(QStringLiteral("Remover"));
    LbRem_Registro = fLinkMapa(grbRemover, "LbRem_Registro", QStringLiteral("« Remover"));
    LbRem_Todos = fLinkMapa(grbRemover, "LbRem_Todos", QStringLiteral("« Todos"));
    auto* vr = new QVBoxLayout(grbRemover);
    vr->addWidget(LbRem_Registro);
    vr->addWidget(LbRem_Todos);
    connect(LbSel_Registro, &QLabel::linkActivated, this, [this] { Guard([this] { pAdiciona(false); }); });
    connect(LbSel_Todos, &QLabel::linkActivated, this, [this] { Guard([this] { pAdiciona(true); }); });
    connect(LbRem_Registro, &QLabel::linkActivated, this, [this] { Guard([this] { pRemove(false); }); });
    connect(LbRem_Todos, &QLabel::linkActivated, this, [this] { Guard([this] { pRemove(true); }); });
    auto* links = new QVBoxLayout;
    links->addStretch(1);
    links->addWidget(grbAdicionar);
    links->addWidget(grbRemover);
    links->addStretch(1);

    // The selection and the options.
    PgcImportFun = MakeNamed<QTabWidget>(this, "PgcImportFun");
    auto* tbsSelecionadas = new QWidget(PgcImportFun);
    DBGridFun_Selecionadas = MakeNamed<DBGrid>(tbsSelecionadas, "DBGridFun_Selecionadas");
    DBGridFun_Selecionadas->setDataSource(new DataSource(CdsFun_Selecionadas, this));
    DBGridFun_Selecionadas->SetReadOnly(true);
    // Answers only for the text colour. For the other roles it returns an empty QVariant, Qt's way
    // of saying that no value is given.
    DBGridFun_Selecionadas->SetRowColorCallback([](int, int role) {
        return role == Qt::ForegroundRole ? QVariant(QColor(242, 146, 0)) : QVariant();
    });
    // Set once here, because the selection's fields never change; the results grid gets its
    // columns after each search.
    pColunasGrid(CdsFun_Selecionadas, DBGridFun_Selecionadas);
    ConnectGuarded(DBGridFun_Selecionadas, &DBGrid::dblClicked, this, [this] { pRemove(false); });
    auto* vs = new QVBoxLayout(tbsSelecionadas);
    vs->addWidget(DBGridFun_Selecionadas);
    PgcImportFun->addTab(tbsSelecionadas, QStringLiteral("Funções Selecionadas"));

    auto* tbsOpcoes = new QWidget(PgcImportFun);
    // Only the risks and functions groups apply, as the destination sector is already fixed in
    // m_setor. The pointers are copied to members because the struct ends with this constructor.
    const OpcoesImportacaoTela opcoes = fOpcoesImportacao(tbsOpcoes);
    CkbRis_MedControle = opcoes.CkbRis_MedControle;
    RbtnRis_ConcMapRisco = opcoes.RbtnRis_ConcMapRisco;
    RbtnRis_ConcCadGeral = opcoes.RbtnRis_ConcCadGeral;
    CkbFun_GHE = opcoes.CkbFun_GHE;
    CkbFun_CBO = opcoes.CkbFun_CBO;
    CkbFun_Ambiente = opcoes.CkbFun_Ambiente;
    CkbFun_MedControle = opcoes.CkbFun_MedControle;
    CkbFun_GFIP = opcoes.CkbFun_GFIP;
    auto* ho = new QHBoxLayout(tbsOpcoes);
    ho->addWidget(opcoes.GrbRiscos);
    ho->addWidget(opcoes.GrbFuncoes);
    PgcImportFun->addTab(tbsOpcoes, QStringLiteral("Opções"));

    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* listas = new QHBoxLayout;
    listas->addWidget(grbFuncoes, 1);
    listas->addLayout(links);
    listas->addWidget(PgcImportFun, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(origem);
    layout->addLayout(listas, 1);
    layout->addLayout(botoes);
    resize(1200, 620);
    // Both lists are still empty, so this leaves all four links disabled.
    pHabLinks();
    EdTextoPesquisa->setFocus();
}

// Validates the source and the text, then replaces the results with what the server finds. The
// selection is left alone, so the user can collect functions over several searches.
void TFrmCadCli_MRImportFun::pPesquisa()
{
    // The source is the map's client, found by its id (a client may have no
    // code of its own).
    if (m_cliente <= 0 || EdNome_Cliente->text().trimmed().isEmpty()) {
        // The focus moves before the message because MsgBoxAbort is expected not to return.
        EdCod_Cliente->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório informar de onde deseja importar."));
    }
    // Text made only of spaces counts as empty, and the text sent is trimmed in the same way.
    if (EdTextoPesquisa->text().trimmed().isEmpty()) {
        EdTextoPesquisa->setFocus();
        MsgBoxAbort(QStringLiteral("Digite o que deseja pesquisar."));
    }
    {
        CursorEspera espera;
        // The previous result is closed before the new packet is loaded into the same dataset.
        CdsFuncoes->Close();
        // The destination map and sector go along with the client and the text. The index of the
        // search kind, 0 to 2, fits easily in 16 bits.
        CdsFuncoes->SetData(TDMClientesClient(DM1->SQLConn)
                                .fPesq_MRFuncao(m_cliente, m_mapa, m_setor, qint16(CmbTipoPesquisa->currentIndex()),
                                                EdTextoPesquisa->text().trimmed())
                                .decode());
        // Titles, mask and order are applied again to the fields of the new result, and before the
        // grid's columns are built from the dataset.
        pRotulosFuncao(CdsFuncoes);
        CdsFuncoes->First();
        pColunasGrid(CdsFuncoes, DBGridFuncoes);
    }
    pHabLinks();
}

// Copies the current result row into the selection, unless its function is already there. If
// function 40 is found in sectors 3 and 7, the first one added stays and its ID_Setor is the one
// sent.
void TFrmCadCli_MRImportFun::pAdicionaAtual()
{
    const int funcao = fInteiroCampo(CdsFuncoes, "ID_Funcao");
    // A function is imported once, whatever the map or sector it is found in.
    if (CdsFun_Selecionadas->Locate(QStringLiteral("ID_Funcao"), funcao))
        return;
    CdsFun_Selecionadas->Append();
    // Copies by name, not by position, so the two datasets may order their fields differently. A
    // missing or null source field leaves the new row's field null.
    for (const auto& c : kCamposFuncao) {
        const QString nome = QString::fromLatin1(c.nome);
        const Field* origem = CdsFuncoes->FindField(nome);
        if (origem && !origem->IsNull())
            CdsFun_Selecionadas->FieldByName(nome)->SetValue(origem->Value());
    }
    CdsFun_Selecionadas->Post();
}

// Adds the current row or all the results, then refreshes the links. Adding all twice is harmless,
// since pAdicionaAtual skips functions already selected.
void TFrmCadCli_MRImportFun::pAdiciona(bool bTodos)
{
    if (!CdsFuncoes->Active() || CdsFuncoes->IsEmpty())
        return;
    if (bTodos) {
        // The loop moves the cursor to the end, so the user's row is remembered and restored, with
        // the grid held still meanwhile.
        const Bookmark marca = CdsFuncoes->GetBookmark();
        CdsFuncoes->DisableControls();
        for (CdsFuncoes->First(); !CdsFuncoes->Eof(); CdsFuncoes->Next())
            pAdicionaAtual();
        CdsFuncoes->GotoBookmark(marca);
        CdsFuncoes->EnableControls();
    } else {
        pAdicionaAtual();
    }
    pHabLinks();
}

// Takes out the current row or the whole selection. The results are not touched, so a removed
// function can be added again without a new search.
void TFrmCadCli_MRImportFun::pRemove(bool bTodos)
{
    if (!CdsFun_Selecionadas->Active() || CdsFun_Selecionadas->IsEmpty())
        return;
    // EmptyDataSet drops the rows but keeps the dataset open, ready for the next addition.
    if (bTodos)
        CdsFun_Selecionadas->EmptyDataSet();
    else
        CdsFun_Selecionadas->Delete();
    pHabLinks();
}

// The add links follow the results and the remove links follow the selection. It has to run after
// any change to either list, or a link would stay enabled with nothing to act on.
void TFrmCadCli_MRImportFun::pHabLinks()
{
    const bool encontradas = CdsFuncoes->Active() && !CdsFuncoes->IsEmpty();
    const bool selecionadas = CdsFun_Selecionadas->Active() && !CdsFun_Selecionadas->IsEmpty();
    LbSel_Registro->setEnabled(encontradas);
    LbSel_Todos->setEnabled(encontradas);
    LbRem_Registro->setEnabled(selecionadas);
    LbRem_Todos->setEnabled(selecionadas);
}

// Checks that something is selected, asks for confirmation, packs the selection and sends it in
// one call. The window closes only once that call has returned.
void TFrmCadCli_MRImportFun::BtnConfirmarClick()
{
    if (!CdsFun_Selecionadas->Active() || CdsFun_Selecionadas->IsEmpty())
        MsgBoxAbort(QStringLiteral("É obrigatório selecionar uma ou mais funções."));
    if (!Confirma(QStringLiteral("Deseja realmente importar os dados selecionados?")))
        Abort();
    DataPacket p;
    // The rows pushed in the loop must give their values in this order. The map and sector are
    // those of the source and travel per row, because the selection may mix several of them.
    p.fields = {FieldDef{"ID_MapRisco", FieldType::Integer}, FieldDef{"ID_Setor", FieldType::Integer},
                FieldDef{"ID_Funcao", FieldType::Integer}};
    // The cursor is put back after the loop, so the grid still shows the same row if the window
    // stays open.
    const Bookmark marca = CdsFun_Selecionadas->GetBookmark();
    CdsFun_Selecionadas->DisableControls();
    for (CdsFun_Selecionadas->First(); !CdsFun_Selecionadas->Eof(); CdsFun_Selecionadas->Next())
        p.rows.push_back({fInteiroCampo(CdsFun_Selecionadas, "ID_MapRisco"),
                          fInteiroCampo(CdsFun_Selecionadas, "ID_Setor"),
                          fInteiroCampo(CdsFun_Selecionadas, "ID_Funcao")});
    CdsFun_Selecionadas->GotoBookmark(marca);
    CdsFun_Selecionadas->EnableControls();
    {
        // Here m_mapa and m_setor are the destination, unlike the ids inside the packet. The
        // options are positional booleans, so their order must match the server method; the survey
        // number is narrowed to 16 bits.
        CursorEspera espera;
        TDMClientesClient(DM1->SQLConn)
            .fImport_MRFuncoesSelecao(m_mapa, m_setor, qint16(m_levantamento), fIDUsuarioLogado(),
                                      CkbFun_GHE->isChecked(), CkbFun_CBO->isChecked(), CkbFun_Ambiente->isChecked(),
                                      CkbFun_MedControle->isChecked(), CkbFun_GFIP->isChecked(),
                                      RbtnRis_ConcCadGeral->isChecked(), CkbRis_MedControle->isChecked(),
                                      remote::WirePacket::of(p));
    }
    done(mrOk);
}

// Both buttons end here, since confirm and cancel each call done, so one place clears the lists
// whatever the result code.
void TFrmCadCli_MRImportFun::done(int r)
{
    // Both lists go empty with the window.
    CdsFuncoes->Close();
    // Emptying is tried only on an open dataset, so a second call after the close below skips it.
    if (CdsFun_Selecionadas->Active())
        CdsFun_Selecionadas->EmptyDataSet();
    CdsFun_Selecionadas->Close();
    // The base class comes last, when the lists are already closed, and receives the result code
    // unchanged.
    FormBase::done(r);
}

} // namespace vemo

#include "moc_UCadCli_MRImportFun.cpp"
