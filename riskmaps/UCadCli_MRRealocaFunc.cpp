/*
 * Lets the user decide, employee by employee, whether a new risk map demands a change of function
 * or a move to another environment and position, and then puts the PCMSO in force. FormShow loads
 * the employees into CdsFuncionarios, where the decisions stay in memory as a Status and a new
 * occupation. The confirm button and the grid's check write them, and posting a row clears
 * m_listaImpressa. BtnListagemMFClick previews the employees who need the change and sets that
 * flag again. BtnVigenciaClick tests the decisions and the flag, sends the rows in one packet and
 * closes the window if the call succeeds.
 */
#include "UCadCli_MRRealocaFunc.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// Text colours of the grid's rows by decision: dark green for a relocated employee, dark red for
// one who needs the change of function. Undecided rows keep the grid's own colour.
const QColor kCorRealocado(0x00, 0x80, 0x00);
const QColor kCorMudancaFuncao(0x80, 0x00, 0x00);

// A missing column and a null both give an empty text, so callers can join or compare the result
// without testing the field first.
QString textoRealoca(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Keeps null apart from zero and from an empty text: a null or missing column gives an invalid
// QVariant, which fFuncionarios passes on as it is.
QVariant valorRealoca(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

} // namespace

// Builds the list of employees called for the change of function, without showing it. The detail
// band reads Funcionarios through the captured pointer as it prints, so the dataset must outlive
// the report. It prints the rows the dataset presents; choosing them by Status is the caller's
// work.
std::unique_ptr<Report> fRelatorioMudancaFuncao(ClientDataSet* Funcionarios, const ContextoRealocacao& c, QObject* Dono)
{
    auto r = std::make_unique<Report>(Dono);
    r->setObjectName(QStringLiteral("QRMudancaFuncao"));
    r->SetReportTitle(QStringLiteral("Vemo® q5 - Convocação de Funcionários"));
    r->SetOrientation(QPageLayout::Portrait);
    r->SetMargins(FromMm(10), FromMm(10), FromMm(10), FromMm(10));
    r->SetDataSet(Funcionarios);
    r->PreviewOptions().maximized = true;
    // The usable width that the bands are laid out against: the last column starts at 456 and is
    // 262 wide, which ends at 718, as does the CNPJ at 572 plus 146. A wider column has to take
    // its space from another.
    const double largura = 718;
    const QFont normal = ReportFont(QStringLiteral("Arial"), 9);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 9, fsBold);
    const QFont titulo = ReportFont(QStringLiteral("Arial"), 11, fsBold);
    const auto rotulo = [](Band* b, const char* nome, const QString& legenda, double x, double y, double w,
                           const QFont& fonte, Qt::Alignment a = Qt::AlignLeft) {
        auto* l = b->Add<ReportLabel>(QString::fromLatin1(nome), x, y, w, 18);
        l->SetCaption(legenda);
        l->SetFont(fonte);
        l->SetAlignment(a);
        return l;
    };
    Band* cabecalho = r->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 56);
    auto* emissao = cabecalho->Add<ReportSysData>(QStringLiteral("QRSysEmissao"), largura - 220, 0, 220, 16);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetText(QStringLiteral("Emissão: "));
    emissao->SetFont(normal);
    emissao->SetAlignment(Qt::AlignRight);
    rotulo(cabecalho, "QRLbTitulo", QStringLiteral("LISTAGEM DE FUNCIONÁRIOS PARA REALIZAÇÃO DO EXAME MUDANÇA DE FUNÇÃO"),
           0, 24, largura, titulo, Qt::AlignHCenter);
    r->SetFirstPageHeader(true);

    Band* empresa = r->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 48);
    rotulo(empresa, "QRLbTitEmpresa", QStringLiteral("Empresa:"), 0, 0, 90, negrito);
    rotulo(empresa, "QRLbEmpresa", c.sNome_Cliente, 92, 0, 420, normal);
    rotulo(empresa, "QRLbTitCNPJ", QStringLiteral("CNPJ:"), 520, 0, 50, negrito);
    rotulo(empresa, "QRLbCNPJ", c.sCNPJ_Cliente, 572, 0, 146, normal);
    rotulo(empresa, "QRLbTitEstab", QStringLiteral("Estabelecimento:"), 0, 22, 90, negrito);
    rotulo(empresa, "QRLbEstab", c.sNome_Local, 92, 22, 420, normal);
    rotulo(empresa, "QRLbTitCNPJEstab", QStringLiteral("CNPJ:"), 520, 22, 50, negrito);
    rotulo(empresa, "QRLbCNPJEstab", c.sCNPJ_Local, 572, 22, 146, normal);

    Band* colunas = r->AddBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 20);
    rotulo(colunas, "QRLbTitFuncionario", QStringLiteral("Funcionário"), 4, 0, 330, negrito);
    rotulo(colunas, "QRLbTitCPF", QStringLiteral("CPF"), 340, 0, 110, negrito);
    rotulo(colunas, "QRLbTitCargo", QStringLiteral("Cargo"), 456, 0, 262, negrito);

    Band* detalhe = r->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 18);
    // An empty label across the full width, coloured with the others, so that the gaps between
    // columns (334 to 340 and 450 to 456) carry the stripe too.
    auto* fundo = rotulo(detalhe, "QRLbFundo", QString(), 0, 0, largura, normal);
    auto* nome = rotulo(detalhe, "QRLbNome", QString(), 4, 0, 330, normal);
    auto* cpf = rotulo(detalhe, "QRLbCPF", QString(), 340, 0, 110, normal);
    auto* cargo = rotulo(detalhe, "QRLbCargo", QString(), 456, 0, 262, normal);
    // Shared by the two handlers below, which run after this function has returned; a plain local
    // captured by reference would be gone by then.
    auto linha = std::make_shared<int>(0);
    // Restarts the stripes at the beginning of a print, so that printing the same report again
    // starts with the grey row.
    r->BeforePrint = [linha](Report&, bool&) { *linha = 0; };
    detalhe->BeforePrint = [=](Band&, bool&) {
        // Row 0 is grey, row 1 white, row 2 grey: the counter is tested before it is raised.
        const QColor cor = (*linha)++ % 2 == 0 ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white);
        for (ReportLabel* l : {fundo, nome, cpf, cargo})
            l->SetColor(cor);
        nome->SetCaption(textoRealoca(Funcionarios, "Nome_Funcionario"));
        // DisplayText rather than the raw text, so the CPF follows the edit mask the caller sets
        // on the field.
        const Field* f = Funcionarios->FindField(QStringLiteral("Nro_CPF"));
        cpf->SetCaption(f ? f->DisplayText() : QString());
        cargo->SetCaption(textoRealoca(Funcionarios, "Dsc_Cargo"));
    };
    return r;
}

TFrmCadCli_MRRealocaFunc::TFrmCadCli_MRRealocaFunc(const ContextoRealocacao& Contexto, QWidget* parent)
    : FormBase(parent), m_ctx(Contexto)
{
    setObjectName(QStringLiteral("FrmCadCli_MRRealocaFunc"));
    SetCaption(QStringLiteral("Vemo® q5 - Realocação de Funcionários"));
    CdsFuncionarios = new ClientDataSet(this);
    CdsFuncionarios->setObjectName(QStringLiteral("CdsFuncionarios"));
    DsFuncionarios = new DataSource(this);
    DsFuncionarios->SetDataSet(CdsFuncionarios);

    LbFuncionarios = MakeNamed<QLabel>(this, "LbFuncionarios");
    DBGridFuncionarios = MakeNamed<DBGrid>(this, "DBGridFuncionarios");
    DBGridFuncionarios->setDataSource(DsFuncionarios);
    DBGridFuncionarios->SetReadOnly(true);
    DBGridFuncionarios->SetMultiSelect(true);
    // Sends the grid's key presses through eventFilter before the grid handles them.
    DBGridFuncionarios->installEventFilter(this);

    auto* decisao = MakeNamed<QGroupBox>(this, "GpbRequerMF");
    decisao->setTitle(QStringLiteral("Requer Mudança de Função"));
    RbRequerMFSim = MakeNamed<QRadioButton>(decisao, "RbRequerMFSim");
    RbRequerMFSim->setText(QStringLiteral("Sim"));
    RbRequerMFNao = MakeNamed<QRadioButton>(decisao, "RbRequerMFNao");
    RbRequerMFNao->setText(QStringLiteral("Não"));
    // Checked before the signals are connected, so pDecisao does not run on a half-built window;
    // FormShow calls it once the data is there.
    RbRequerMFSim->setChecked(true);
    auto* d = new QHBoxLayout(decisao);
    d->addWidget(RbRequerMFSim);
    d->addWidget(RbRequerMFNao);

    auto* nova = MakeNamed<QGroupBox>(this, "GpbNovaOcupacao");
    nova->setTitle(QStringLiteral("Nova Ocupação"));
    CmbAmbiente = MakeNamed<QComboBox>(nova, "DBLkpCmbAmbiente");
    CmbCargo = MakeNamed<QComboBox>(nova, "DBLkpCmbCargo");
    auto* n = new QHBoxLayout(nova);
    n->addWidget(new QLabel(QStringLiteral("Ambiente de Trabalho"), nova));
    n->addWidget(CmbAmbiente, 1);
    n->addWidget(new QLabel(QStringLiteral("Cargo"), nova));
    n->addWidget(CmbCargo, 1);

    BtnConfirmarRealocacao = MakeButton(this, "BtnConfirmarRealocacao", QStringLiteral("Confirmar Requer Mudança de Função"));
    BtnListagemMF = MakeButton(this, "BtnListagemMF", QStringLiteral("Listagem para Mudança de Função"));
    BtnVigencia = MakeButton(this, "BtnVigencia", QStringLiteral("Colocar PCMSO em Vigência"));

    auto* meio = new QHBoxLayout;
    meio->addWidget(decisao);
    meio->addWidget(nova, 1);
    meio->addWidget(BtnConfirmarRealocacao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnListagemMF);
    botoes->addWidget(BtnVigencia);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(LbFuncionarios);
    raiz->addWidget(DBGridFuncionarios, 1);
    raiz->addLayout(meio);
    raiz->addLayout(botoes);
    resize(1200, 620);

    // Called for a row and a Qt item role. Roles other than the text colour get an invalid value,
    // which leaves them to the grid. The status is read by row number with valueAt, so painting
    // does not move the current record.
    DBGridFuncionarios->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !CdsFuncionarios->Active())
            return {};
        const Field* f = CdsFuncionarios->FindField(QStringLiteral("Status"));
        const int status = f ? CdsFuncionarios->valueAt(linha, f->Index()).toInt() : 0;
        if (status == decRealocado)
            return kCorRealocado;
        if (status == decMudancaFuncao)
            return kCorMudancaFuncao;
        return {};
    });
    // Every posted change of a decision asks for the list again.
    CdsFuncionarios->AfterPost = [this](ClientDataSet&) { m_listaImpressa = false; };
    CdsFuncionarios->AfterScroll = [this](ClientDataSet&) { pTitulo(); };

    // The two radio buttons share a parent and exclude each other, so the toggling of "Sim"
    // reports a change in either direction and one connection is enough.
    ConnectGuarded(RbRequerMFSim, &QRadioButton::toggled, this, [this] { pDecisao(); });
    // Choosing an environment reloads its positions, except while pCarregaAmbientes is filling the
    // combo.
    ConnectGuarded(CmbAmbiente, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            pCarregaCargos();
    });
    ConnectGuarded(BtnConfirmarRealocacao, &QPushButton::clicked, this, [this] { BtnConfirmarRealocacaoClick(); });
    ConnectGuarded(BtnListagemMF, &QPushButton::clicked, this, [this] { BtnListagemMFClick(); });
    ConnectGuarded(BtnVigencia, &QPushButton::clicked, this, [this] { BtnVigenciaClick(); });
    ConnectGuarded(DBGridFuncionarios, &DBGrid::checkClicked, this, [this](const QString&) { pAlternaMF(); });
}

TFrmCadCli_MRRealocaFunc::~TFrmCadCli_MRRealocaFunc() = default;

// Loads the employees and resets the decision controls. The column labels, the mask and the
// descriptions with codes are prepared before the grid gets its columns, and the cursor ends on
// the first row, which pTitulo then names.
void TFrmCadCli_MRRealocaFunc::FormShow()
{
    CursorEspera espera;
    pRetornaDataSetServer(CdsFuncionarios, fSqlFuncionariosDivergentes(m_ctx.Modo),
                          {{QStringLiteral("ID_Cliente"), m_ctx.iID_Cliente},
                           {QStringLiteral("ID_MapRiscoAtual"), m_ctx.iID_MapRiscoAtual},
                           {QStringLiteral("ID_MapRiscoNovo"), m_ctx.iID_MapRisco}});
    for (const auto& [campo, titulo] : {std::pair{"Nome_Funcionario", "Funcionário"}, {"Nro_CPF", "CPF"},
                                        {"Dsc_Amb", "Ambiente de Trabalho"}, {"Dsc_Cargo", "Cargo"},
                                        {"Dsc_AmbNovo", "Novo Ambiente de Trabalho"}, {"Dsc_CargoNovo", "Novo Cargo"},
                                        {"Status", "Requer MF"}}) {
        if (Field* f = CdsFuncionarios->FindField(QString::fromLatin1(campo)))
            f->SetDisplayLabel(QString::fromUtf8(titulo));
    }
    if (Field* f = CdsFuncionarios->FindField(QStringLiteral("Nro_CPF")))
        f->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    // The current occupation shows its code beside the description.
    for (CdsFuncionarios->First(); !CdsFuncionarios->Eof(); CdsFuncionarios->Next()) {
        const QString amb = fDescricaoComCodigo(textoRealoca(CdsFuncionarios, "Dsc_Amb"), textoRealoca(CdsFuncionarios, "codAmb"));
        const QString cargo =
            fDescricaoComCodigo(textoRealoca(CdsFuncionarios, "Dsc_Cargo"), textoRealoca(CdsFuncionarios, "Cod_Cargo"));
        // Rows whose descriptions gain nothing from the code are skipped, which spares an edit and
        // a post that would change nothing.
        if (amb == textoRealoca(CdsFuncionarios, "Dsc_Amb") && cargo == textoRealoca(CdsFuncionarios, "Dsc_Cargo"))
            continue;
        CdsFuncionarios->Edit();
        CdsFuncionarios->FieldByName(QStringLiteral("Dsc_Amb"))->SetAsString(amb);
        CdsFuncionarios->FieldByName(QStringLiteral("Dsc_Cargo"))->SetAsString(cargo);
        CdsFuncionarios->Post();
    }
    // Folds the description changes into the loaded data, so that they do not stand in the change
    // log as if the user had made them.
    CdsFuncionarios->MergeChangeLog();
    CdsFuncionarios->First();
    // A new showing starts with no list printed, whatever happened in an earlier one.
    m_listaImpressa = false;
    DBGridFuncionarios->SetColumns({QStringLiteral("Nome_Funcionario"), QStringLiteral("Nro_CPF"),
                                    QStringLiteral("Dsc_Amb"), QStringLiteral("Dsc_Cargo"), QStringLiteral("Status"),
                                    QStringLiteral("Dsc_AmbNovo"), QStringLiteral("Dsc_CargoNovo")});
    DBGridFuncionarios->SetColumnCheck(QStringLiteral("Status"), decMudancaFuncao);
    // An empty environment combo is what makes pDecisao query the environments again, so clearing
    // it here keeps a former showing's items from being reused.
    CmbAmbiente->clear();
    CmbCargo->clear();
    pDecisao();
    pTitulo();
}

// Runs on each scroll, including those of the loops that walk the dataset; with the dataset closed
// or empty the title is built from an empty name.
void TFrmCadCli_MRRealocaFunc::pTitulo()
{
    LbFuncionarios->setText(fTituloFuncionarios(CdsFuncionarios->Active() && !CdsFuncionarios->IsEmpty()
                                                    ? textoRealoca(CdsFuncionarios, "Nome_Funcionario")
                                                    : QString()));
}

// Matches the controls to the chosen answer. "Sim" drops any new occupation, as none goes with a
// change of function. "Não" loads the environments the first time and afterwards finds them still
// in the combo, so switching back and forth does not repeat the query.
void TFrmCadCli_MRRealocaFunc::pDecisao()
{
    const bool requer = RbRequerMFSim->isChecked();
    if (requer) {
        CmbAmbiente->setCurrentIndex(-1);
        // Needed although losing the environment also empties the positions: if no environment was
        // selected, the index stays at -1 and Qt sends no change signal.
        CmbCargo->clear();
    } else if (CmbAmbiente->count() == 0) {
        pCarregaAmbientes();
    }
    CmbAmbiente->setEnabled(!requer);
    CmbCargo->setEnabled(!requer);
    BtnConfirmarRealocacao->setText(requer ? QStringLiteral("Confirmar Requer Mudança de Função")
                                           : QStringLiteral("Confirmar Não Requer Mudança de Função"));
}

// Fills the combo from a temporary dataset; the text is for the user, and ID_Lotacao travels as
// the item's data, from where the confirmation and pCarregaCargos take it.
void TFrmCadCli_MRRealocaFunc::pCarregaAmbientes()
{
    ClientDataSet lista;
    pRetornaDataSetServer(&lista, fSqlAmbientesRealocacao(m_ctx.Modo),
                          {{QStringLiteral("ID_MapRisco"), m_ctx.iID_MapRisco}});
    // Adding the first item to an empty combo makes Qt select it, which would start a query for
    // the positions of an environment nobody chose. The flag holds that back, and the guard lowers
    // it even if the loading is left by an exception.
    m_carregando = true;
    const auto fim = qScopeGuard([this] { m_carregando = false; });
    CmbAmbiente->clear();
    for (lista.First(); !lista.Eof(); lista.Next())
        CmbAmbiente->addItem(fDescricaoComCodigo(textoRealoca(&lista, "Descricao"), textoRealoca(&lista, "codAmb")),
                             fInteiroCampo(&lista, "ID_Lotacao"));
    // Undoes Qt's selection of the first item, so that the user has to choose. The flag is still
    // up, so the positions are cleared directly below.
    CmbAmbiente->setCurrentIndex(-1);
    CmbCargo->clear();
}

// Lists the positions of the selected environment. The old ones go first, so that none from
// another environment can remain when nothing is selected or the query fails.
void TFrmCadCli_MRRealocaFunc::pCarregaCargos()
{
    CmbCargo->clear();
    // With no selection currentData is invalid and converts to 0, which the test below turns into
    // an empty list of positions.
    const int ambiente = CmbAmbiente->currentData().toInt();
    if (ambiente < 1)
        return;
    ClientDataSet lista;
    pRetornaDataSetServer(&lista, fSqlCargosRealocacao(m_ctx.Modo),
                          {{QStringLiteral("ID_MapRisco"), m_ctx.iID_MapRisco},
                           {QStringLiteral("ID_Lotacao"), ambiente}});
    for (lista.First(); !lista.Eof(); lista.Next())
        CmbCargo->addItem(fDescricaoComCodigo(textoRealoca(&lista, "Descricao"), textoRealoca(&lista, "Cod_Cargo")),
                          fInteiroCampo(&lista, "ID_Cargo"));
    CmbCargo->setCurrentIndex(-1);
}

// Writes one decision to the chosen rows. The order matters: the decision is tested, the rows are
// gathered and the question is asked before the first row changes, so a refusal or a "no" leaves
// the list as it was.
void TFrmCadCli_MRRealocaFunc::BtnConfirmarRealocacaoClick()
{
    ClientDataSet* ds = CdsFuncionarios;
    if (!ds->Active() || ds->IsEmpty())
        return;
    const bool requer = RbRequerMFSim->isChecked();
    // 0 stands for nothing chosen, here and for the position; fRecusaDecisao receives both numbers
    // together with the answer.
    const int ambiente = CmbAmbiente->currentIndex() >= 0 ? CmbAmbiente->currentData().toInt() : 0;
    const int cargo = CmbCargo->currentIndex() >= 0 ? CmbCargo->currentData().toInt() : 0;
    const QString recusa = fRecusaDecisao(requer, ambiente, cargo);
    // The focus is set before the message because MsgBoxAbort does not come back here. With
    // environment 0 it goes to the environment; with environment 5 and position 0 it goes to the
    // position.
    if (!recusa.isEmpty()) {
        (ambiente < 1 ? CmbAmbiente : CmbCargo)->setFocus();
        MsgBoxAbort(recusa);
    }
    // The rows are fixed as bookmarks before the loop starts, since the loop itself moves the
    // current record.
    const QList<Bookmark> linhas = fLinhasEscolhidas(ds, DBGridFuncionarios);
    if (!Confirma(fPerguntaDecisao(requer, int(linhas.size()), textoRealoca(ds, "Nome_Funcionario"))))
        Abort();
    const Bookmark atual = ds->GetBookmark();
    for (const Bookmark b : linhas) {
        ds->GotoBookmark(b);
        ds->Edit();
        if (requer) {
            // A row relocated earlier may still hold a new environment and position; they are
            // cleared with their texts so that the row does not carry two decisions at once.
            for (const char* campo : {"ID_LotacaoNovo", "ID_CargoNovo"})
                ds->FieldByName(QString::fromLatin1(campo))->Clear();
            for (const char* campo : {"Dsc_AmbNovo", "Dsc_CargoNovo"})
                ds->FieldByName(QString::fromLatin1(campo))->SetAsString(QString());
            ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(decMudancaFuncao);
        } else {
            ds->FieldByName(QStringLiteral("ID_LotacaoNovo"))->SetAsInteger(ambiente);
            // The combo's text is the description with its code, cut to 60 characters; the ID
            // stored beside it identifies the environment, so a cut affects what is displayed and
            // not the choice.
            ds->FieldByName(QStringLiteral("Dsc_AmbNovo"))->SetAsString(CmbAmbiente->currentText().left(60));
            ds->FieldByName(QStringLiteral("ID_CargoNovo"))->SetAsInteger(cargo);
            ds->FieldByName(QStringLiteral("Dsc_CargoNovo"))->SetAsString(CmbCargo->currentText().left(60));
            ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(decRealocado);
        }
        // Posting triggers AfterPost, which marks the list as not printed; a decision confirmed
        // after the preview therefore calls for a new one.
        ds->Post();
    }
    // Returns to the employee who was current, which also brings the title back to that name.
    ds->GotoBookmark(atual);
}

// A click on the check of the current row. fStatusCliqueMF derives the next status from the
// present one, and the new occupation is cleared whatever that status is, so clicking a relocated
// employee discards the chosen environment and position.
void TFrmCadCli_MRRealocaFunc::pAlternaMF()
{
    ClientDataSet* ds = CdsFuncionarios;
    if (!ds->Active() || ds->IsEmpty())
        return;
    ds->Edit();
    ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(fStatusCliqueMF(fInteiroCampo(ds, "Status")));
    for (const char* campo : {"ID_LotacaoNovo", "ID_CargoNovo"})
        ds->FieldByName(QString::fromLatin1(campo))->Clear();
    for (const char* campo : {"Dsc_AmbNovo", "Dsc_CargoNovo"})
        ds->FieldByName(QString::fromLatin1(campo))->SetAsString(QString());
    ds->Post();
}

// Previews the employees who need the change of function and records that this was done. Without
// such an employee it stops at the message and the flag keeps its value.
void TFrmCadCli_MRRealocaFunc::BtnListagemMFClick()
{
    ClientDataSet* ds = CdsFuncionarios;
    bool algum = false;
    for (const FuncionarioRealocacao& f : fFuncionarios())
        algum = algum || f.Status == decMudancaFuncao;
    if (!algum)
        MsgBoxAbort(QStringLiteral("Não Existe(m) funcionário(s) que requer mudança de função."));
    ClientDataSet lista;
    // The filter goes on a copy, so the grid keeps its full list and its current row while the
    // preview is open.
    lista.SetData(ds->Data());
    // The filter writes the status as a number, while the search above uses decMudancaFuncao; the
    // two must stay equal, or the list would not hold the employees that were found.
    lista.SetFilter(QStringLiteral("Status = 1"));
    lista.SetFiltered(true);
    // The copy has its own fields, so the mask is set again here for the report's DisplayText.
    if (Field* f = lista.FindField(QStringLiteral("Nro_CPF")))
        f->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    lista.First();
    // Declared after lista and so destroyed before it, which keeps the dataset alive for as long
    // as the report points to it.
    std::unique_ptr<Report> r = fRelatorioMudancaFuncao(&lista, m_ctx, nullptr);
    r->Preview();
    // One of the two things BtnVigenciaClick submits to its check; the next posted decision lowers
    // it again.
    m_listaImpressa = true;
}

// Takes a snapshot of the rows as plain structures, which the checks and the packet use. A closed
// dataset gives an empty list. The walk moves the current record and scrolls the title along, so
// the bookmark is restored at the end.
QList<FuncionarioRealocacao> TFrmCadCli_MRRealocaFunc::fFuncionarios() const
{
    QList<FuncionarioRealocacao> lista;
    ClientDataSet* ds = CdsFuncionarios;
    if (!ds->Active())
        return lista;
    const Bookmark atual = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        FuncionarioRealocacao f;
        f.ID_Funcionario = fInteiroCampo(ds, "ID_Funcionario");
        f.Status = fInteiroCampo(ds, "Status");
        f.ID_LotacaoNovo = fInteiroCampo(ds, "ID_LotacaoNovo");
        f.ID_CargoNovo = fInteiroCampo(ds, "ID_CargoNovo");
        f.ID_Ocupacao = fInteiroCampo(ds, "ID_Ocupacao");
        f.ID_Admissao = fInteiroCampo(ds, "ID_Admissao");
        // This and the fields below are kept as variants, so a null in the row stays distinct from
        // 0; the IDs above are read as integers.
        f.ID_CBO = valorRealoca(ds, "ID_CBO");
        f.Tipo_Jornada = valorRealoca(ds, "Tipo_Jornada");
        f.RegRevezaX = valorRealoca(ds, "RegRevezaX");
        f.RegRevezaY = valorRealoca(ds, "RegRevezaY");
        f.S2240 = valorRealoca(ds, "S2240");
        // The index runs from 0 to 4 and the columns from 1 to 5: i = 0 reads ChkList1EPI and i =
        // 4 reads ChkList5EPI.
        for (int i = 0; i < 5; ++i)
            f.ChkListEPI[i] = valorRealoca(ds, QStringLiteral("ChkList%1EPI").arg(i + 1).toLatin1().constData());
        lista << f;
    }
    ds->GotoBookmark(atual);
    return lista;
}

// Puts the PCMSO in force with the decisions taken. The refusal is tested first and the user is
// asked afterwards; MsgBoxAbort and Abort leave the method, so the server call is reached with a
// list that passed and a confirmed question.
void TFrmCadCli_MRRealocaFunc::BtnVigenciaClick()
{
    const QList<FuncionarioRealocacao> funcionarios = fFuncionarios();
    const QString recusa = fRecusaVigenciaRealocacao(funcionarios, m_listaImpressa);
    if (!recusa.isEmpty())
        MsgBoxAbort(recusa);
    // Built from the same snapshot that was just tested, not from a second reading of the dataset,
    // so what is sent is what was checked.
    const DataPacket pacote = fPacoteRealocacao(funcionarios);
    if (!Confirma(QStringLiteral("Essa operação colocará o PCMSO em vigência, liberando o quadro de exames para "
                                 "atendimento.  Também irá atualizar as informações dos ambientes de trabalho e dos "
                                 "funcionários realocados para transmissão ao eSocial.  Deseja realmente prosseguir?")))
        Abort();
    CursorEspera espera;
    const remote::WirePacket lotaNova = remote::WirePacket::of(pacote);
    const ContextoRealocacao& c = m_ctx;
    // An addendum is identified by its own ID along with the map's. The other branch names both
    // the current map and the new one, and also passes iOpc. The positional arguments differ
    // between the two calls and many are plain integers, so the compiler would not notice two of
    // them swapped.
    if (c.Modo == ModoRealocacao::Adendo) {
        if (!fExecVigenciaPCMSOAdendo(c.iID_Empresa, c.iID_Cliente, c.iID_MapRisco, c.iID_Local, c.iID_Adendo,
                                      c.iID_RespAmbPPP, c.iID_MedCoord, c.ieSocial, c.itpLevFatRiscos,
                                      fIDUsuarioLogado(), c.dInicio.startOfDay(), c.dFinal.startOfDay(), lotaNova))
            MsgBoxAbort(QStringLiteral("O sistema não conseguiu colocar em vigência o adendo. Para mais informação, "
                                       "consulte o Suporte Técnico."));
    } else if (!fExecVigenciaPCMSORen(c.iID_Empresa, c.iID_Cliente, c.iID_MapRiscoAtual, c.iID_MapRisco, c.iID_Local,
                                      c.iID_RespAmbPPP, c.iID_MedCoord, c.ieSocial, c.itpLevFatRiscos,
                                      fIDUsuarioLogado(), c.dInicio.startOfDay(), c.dFinal.startOfDay(),
                                      qint16(c.iOpc), lotaNova)) {
        MsgBoxAbort(QStringLiteral("O sistema não conseguiu colocar em vigência o mapeamento de riscos ID (%1). Para "
                                   "mais informação, consulte o Suporte Técnico.")
                        .arg(c.iID_MapRisco));
    }
    // Reached when the server call succeeded, since both failures leave through MsgBoxAbort; the
    // opener can take mrOk as "in force", and after a failure the window stays open with its
    // decisions.
    done(mrOk);
}

// Handles the grid's Ctrl shortcuts. Returning true consumes the key, so the grid does not see it;
// other keys and other objects go on to the base class.
bool TFrmCadCli_MRRealocaFunc::eventFilter(QObject* Obj, QEvent* Evento)
{
    if (Obj == DBGridFuncionarios && Evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        if (k->modifiers() & Qt::ControlModifier) {
            // Swallowed with no action, so that a Ctrl+Delete handled by the grid cannot take an
            // employee off the list.
            if (k->key() == Qt::Key_Delete)
                return true;
            if (k->key() == Qt::Key_A) {
                DBGridFuncionarios->SelectAll();
                return true;
            }
            // With a closed or empty dataset the condition fails and the key passes on to the base
            // class, so no message claims that something was copied.
            if (k->key() == Qt::Key_C && CdsFuncionarios->Active() && !CdsFuncionarios->IsEmpty()) {
                Guard([this] {
                    pCopiaGridClipboard(DBGridFuncionarios, true);
                    MsgBox(QStringLiteral("Dados copiados para a área de transferência (clipboard)."));
                });
                return true;
            }
        }
    }
    return FormBase::eventFilter(Obj, Evento);
}

} // namespace vemo

#include "moc_UCadCli_MRRealocaFunc.cpp"
