/*
 * Searches exams by filter and opens one of them in the procedure form. Company and employee come
 * from a typed code, looked up on the server, or from a search dialog; label tags and hints hold
 * the chosen IDs and the codes already processed. The search button gathers these with the row of
 * CdsFiltro, has fPesquisaResultados build the command and fills CdsExames for the grid. Its
 * caption is the form's mode: at "Nova Pesquisa" the filters are locked, and the next click closes
 * the list and frees them. A double click loads the row's exam into a second dataset.
 */
#include "UResultadoExames.h"

#include "UAtend_Procedimentos.h"
#include "UResultadoExamesRegras.h"
#include "UFilaAtendimento.h"

#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace vemo {

using namespace clinic;

namespace {

const QString kCodigoNaoEncontrado = QStringLiteral("Código não encontrado. Favor digitar novamente!");
// Shared by the grid's mark and the legend, so both keep the same colours.
const QColor kCorComResultado(0x2E, 0x9E, 0x3F);
const QColor kCorSemResultado(0xD9, 0x3B, 0x30);

// The list's fields: name, title (empty: hidden), width in characters.
struct CampoLista {
    const char* nome;
    const char* titulo;
    FieldType tipo;
    int tamanho;
};
// Apart from ResultadoCalc, which the form computes, each name matches a column or alias of
// fSQLResultadoExames. The first eight entries stand in the order of the grid's columns, which
// puts ResultadoCalc at index 7.
const CampoLista kCampos[] = {
    {"Dsc_Exame", "Exame", FieldType::Unknown, 100},
    {"ID_Exame", "ID", FieldType::Unknown, 0},
    {"Dta_Exame", "Realização", FieldType::Unknown, 0},
    {"Nome_Funcionario", "Funcionário", FieldType::Unknown, 100},
    {"Nome_Cliente", "Empresa", FieldType::Unknown, 100},
    {"Dta_Cad", "Data", FieldType::Unknown, 0},
    {"ID_Atendimento", "Atendimento", FieldType::Unknown, 0},
    {"ResultadoCalc", "Status", FieldType::SmallInt, 0},
    {"Resultado", nullptr, FieldType::Unknown, 0},
    {"Hora_Cad", nullptr, FieldType::Unknown, 0},
    {"ID_Usu_Cad", nullptr, FieldType::Unknown, 0},
    {"ID_Empresa", nullptr, FieldType::Unknown, 0},
    {"ID_Cliente", nullptr, FieldType::Unknown, 0},
    {"ID_Funcionario", nullptr, FieldType::Unknown, 0},
    {"ID_Local", nullptr, FieldType::Unknown, 0},
    {"Atendimento", nullptr, FieldType::Unknown, 0},
    {"Tipo_Exame", nullptr, FieldType::Unknown, 0},
    {"Cod_Senha", nullptr, FieldType::Unknown, 4},
    {"StatusAtend", nullptr, FieldType::Unknown, 0},
    {"Cod_Cliente", nullptr, FieldType::Unknown, 0},
    {"Nome_Estab", nullptr, FieldType::Unknown, 100},
    {"Cod_Estab", nullptr, FieldType::Unknown, 15},
    {"Dsc_Amb", nullptr, FieldType::Unknown, 100},
    {"codAmb", nullptr, FieldType::Unknown, 15},
    {"Dsc_Cargo", nullptr, FieldType::Unknown, 80},
    {"Cod_Cargo", nullptr, FieldType::Unknown, 15},
};

// The result's mark: nothing without a result, "Sem Resultado" for 0,
// "Com Resultado" for any other value; centred.
class MarcaResultado : public QStyledItemDelegate {
public:
    // The dataset is borrowed, not owned; the parent, here the grid, deletes the delegate.
    MarcaResultado(ClientDataSet* Exames, QObject* parent) : QStyledItemDelegate(parent), m_exames(Exames) { }

    // Lets the style draw background and selection, then adds a dot coloured by the raw Resultado
    // of the same row. The grid's row number is used as the record's position, so both must run in
    // the same order.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fundo = option;
        initStyleOption(&fundo, index);
        // initStyleOption has put the cell's own value into the text; left there, it would show
        // behind the dot.
        fundo.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, fundo.widget);
        const Field* resultado = m_exames->FindField(QStringLiteral("Resultado"));
        if (!resultado || !m_exames->Active())
            return;
        const QVariant v = m_exames->valueAt(index.row(), resultado->Index());
        if (v.isNull() || !v.isValid())
            return;
        // Keeps at least 3 pixels free above and below, with 12 as the largest dot: a 24 pixel row
        // gives 12, a 16 pixel row gives 10.
        const int lado = qMin(option.rect.height() - 6, 12);
        const QRect r(option.rect.center().x() - lado / 2, option.rect.center().y() - lado / 2, lado, lado);
        // The painter goes on to other cells, so pen, brush and render hint are put back
        // afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(v.toInt() == 0 ? kCorSemResultado : kCorComResultado);
        painter->drawEllipse(r);
        painter->restore();
    }

private:
    ClientDataSet* m_exames;
};

// Rich text lets one label hold a coloured dot and a plain caption; cor.name() gives the colour as
// #rrggbb, for instance #2e9e3f for "Com Resultado".
QLabel* legenda(QWidget* pai, const char* nome, const QColor& cor, const QString& texto)
{
    QLabel* l = MakeNamed<QLabel>(pai, nome);
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<font color=\"%1\">&#9679;</font> %2").arg(cor.name(), texto));
    return l;
}

// For the names that the lookups fill in, not the user.
QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    pHabEdit(e, false);
    return e;
}

// A missing field and a null value both give an empty string, so callers need no check of their
// own.
QString textoCampo(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// Builds the datasets before the widgets bound to them, then the layout and the connections.
// CdsFiltro gets only its fields here; its single row is made in FormShow.
TFrmResultadoExames::TFrmResultadoExames(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmResultadoExames"));
    SetCaption(QStringLiteral("Resultado de Exames"));

    CdsExames = new ClientDataSet(this);
    CdsExames->setObjectName(QStringLiteral("CdsExames"));
    for (const CampoLista& c : kCampos) {
        const bool calculado = QLatin1String(c.nome) == QLatin1String("ResultadoCalc");
        Field* f = CdsExames->AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho,
                                       calculado ? FieldKind::Calculated : FieldKind::Data);
        if (c.titulo)
            f->SetDisplayLabel(QString::fromUtf8(c.titulo));
        else
            f->SetVisible(false);
    }
    // Folds the result into two states: null stays null, 0 stays 0, and 1, 2 and 3 all become 1.
    CdsExames->OnCalcFields = [](ClientDataSet& d) {
        const Field* r = d.FieldByName(QStringLiteral("Resultado"));
        Field* calc = d.FieldByName(QStringLiteral("ResultadoCalc"));
        if (r->IsNull())
            calc->Clear();
        else
            calc->SetAsInteger(r->AsInteger() == 0 ? 0 : 1);
    };
    DsExames = new DataSource(CdsExames, this);

    // Unlike CdsExames, which is filled from a statement built for each search, this dataset goes
    // through a provider of DMAtendimentos, and the procedure form works on it directly.
    CdsAtend_ExamesResut = new ClientDataSet(this);
    CdsAtend_ExamesResut->setObjectName(QStringLiteral("CdsAtend_ExamesResut"));
    CdsAtend_ExamesResut->SetRemoteServer(DM1->DMAtendimentos);
    CdsAtend_ExamesResut->SetProviderName(QStringLiteral("DspAtend_ExamesResut"));
    CdsAtend_ExamesResut->SetTag(320);
    // Turns an update error reported by the server into an exception with its message, instead of
    // settling it through the reconcile action.
    CdsAtend_ExamesResut->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind,
                                                 ReconcileAction&) { RaiseDatabaseError(e.message); };

    // Lives in memory only, with no server or provider set, so that the date pickers and the radio
    // group have a data source to bind to.
    CdsFiltro = new ClientDataSet(this);
    CdsFiltro->setObjectName(QStringLiteral("CdsFiltro"));
    CdsFiltro->AddField(QStringLiteral("Dta_Inicial"), FieldType::Date);
    CdsFiltro->AddField(QStringLiteral("Dta_Final"), FieldType::Date);
    CdsFiltro->AddField(QStringLiteral("Resultado"), FieldType::SmallInt);
    DsFiltro = new DataSource(CdsFiltro, this);

    auto* topo = MakeNamed<QWidget>(this, "PanelFiltros");
    LbID_Cliente = MakeLabel(topo, "LbID_Cliente", QStringLiteral("Empresa"));
    EdID_Cliente = MakeNamed<QLineEdit>(topo, "EdID_Cliente");
    // Nine digits at most, so the code fits a 32-bit int.
    EdID_Cliente->setValidator(new QIntValidator(0, 999999999, EdID_Cliente));
    EdID_Cliente->setMaximumWidth(90);
    EdNome_Empresa = somenteLeitura(topo, "EdNome_Empresa");
    LbPesqEmpresa = fLinkPesquisar(topo, "LbPesqEmpresa");
    LbFuncionario = MakeLabel(topo, "LbFuncionario", QStringLiteral("Funcionário"));
    EdCod_Funcionario = MakeNamed<QLineEdit>(topo, "EdCod_Funcionario");
    EdCod_Funcionario->setValidator(new QIntValidator(0, 999999999, EdCod_Funcionario));
    EdCod_Funcionario->setMaximumWidth(90);
    EdNome_Funcionario = somenteLeitura(topo, "EdNome_Funcionario");
    LbPesqFuncionario = fLinkPesquisar(topo, "LbPesqFuncionario");
    DtpDta_Inicial = MakeNamed<DBDataPicker>(topo, "DtpDta_Inicial");
    DtpDta_Inicial->setDataSource(DsFiltro);
    DtpDta_Inicial->setDataField(QStringLiteral("Dta_Inicial"));
    DtpDta_Final = MakeNamed<DBDataPicker>(topo, "DtpDta_Final");
    DtpDta_Final->setDataSource(DsFiltro);
    DtpDta_Final->setDataField(QStringLiteral("Dta_Final"));
    RgpResutado = MakeNamed<DBRadioGroup>(topo, "RgpResutado");
    RgpResutado->setTitle(QStringLiteral("Resultado"));
    // Each label is paired with the value stored in CdsFiltro: choosing "Normal" stores 2. There
    // is no entry for all results, so a search covers one result at a time.
    RgpResutado->SetItems({QStringLiteral("Não Realizado"), QStringLiteral("Solicitado"), QStringLiteral("Normal"),
                           QStringLiteral("Alterado")},
                          {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    RgpResutado->SetColumns(4);
    RgpResutado->setDataSource(DsFiltro);
    RgpResutado->setDataField(QStringLiteral("Resultado"));
    CkbExMedico = MakeNamed<QCheckBox>(topo, "CkbExMedico");
    CkbExMedico->setText(QStringLiteral("Incluir Exame Médico"));
    CkbDeveLaudo = MakeNamed<QCheckBox>(topo, "CkbDeveLaudo");
    CkbDeveLaudo->setText(QStringLiteral("Deve Laudo"));
    BtnPesquisa = MakeButton(topo, "BtnPesquisa", QStringLiteral("Pesquisa"));
    BtnPesquisa->setMinimumWidth(120);

    auto* grade = new QGridLayout(topo);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(LbID_Cliente, 0, 0);
    grade->addWidget(EdID_Cliente, 1, 0);
    grade->addWidget(EdNome_Empresa, 1, 1);
    grade->addWidget(LbPesqEmpresa, 1, 2);
    grade->addWidget(LbFuncionario, 2, 0);
    grade->addWidget(EdCod_Funcionario, 3, 0);
    grade->addWidget(EdNome_Funcionario, 3, 1);
    grade->addWidget(LbPesqFuncionario, 3, 2);
    grade->addWidget(MakeLabel(topo, "LbDta_Inicial", QStringLiteral("Data Inicial")), 0, 3);
    grade->addWidget(DtpDta_Inicial, 1, 3);
    grade->addWidget(MakeLabel(topo, "LbDta_Final", QStringLiteral("Data Final")), 0, 4);
    grade->addWidget(DtpDta_Final, 1, 4);
    // Two rows high and two columns wide, below both date pickers.
    grade->addWidget(RgpResutado, 2, 3, 2, 2);
    auto* caixas = new QVBoxLayout;
    caixas->addWidget(CkbExMedico);
    caixas->addWidget(CkbDeveLaudo);
    grade->addLayout(caixas, 0, 5, 2, 1);
    grade->addWidget(BtnPesquisa, 3, 5);
    grade->setColumnStretch(1, 1);

    DBGridExames = MakeNamed<DBGrid>(this, "DBGridExames");
    DBGridExames->setDataSource(DsExames);
    DBGridExames->SetReadOnly(true);
    DBGridExames->setWordWrap(false);
    // 7 is the position of ResultadoCalc in kCampos and in the SetColumns call of
    // BtnPesquisaClick; if that column moves, this number has to follow.
    DBGridExames->setItemDelegateForColumn(7, new MarcaResultado(CdsExames, DBGridExames));
    auto* rodape = new QHBoxLayout;
    LbQtde = MakeLabel(this, "LbQtde", QStringLiteral("Quantidade: 0"));
    LbComResultado = legenda(this, "LbComResultado", kCorComResultado, QStringLiteral("Com Resultado"));
    LbSemResultado = legenda(this, "LbSemResultado", kCorSemResultado, QStringLiteral("Sem Resultado"));
    rodape->addWidget(LbQtde);
    rodape->addStretch(1);
    rodape->addWidget(LbComResultado);
    rodape->addWidget(LbSemResultado);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(topo);
    // The stretch of 1 gives all spare height to the grid; filters and footer keep their own.
    raiz->addWidget(DBGridExames, 1);
    raiz->addLayout(rodape);
    resize(1120, 640);

    // editingFinished does not fire at each keystroke, so a code is looked up once it is complete.
    // setText does not fire it either, which is why the search methods call the exit methods
    // themselves.
    ConnectGuarded(EdID_Cliente, &QLineEdit::editingFinished, this, [this] { EdID_ClienteExit(); });
    connect(LbPesqEmpresa, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqEmpresaClick(); }); });
    ConnectGuarded(EdCod_Funcionario, &QLineEdit::editingFinished, this, [this] { EdCod_FuncionarioExit(); });
    connect(LbPesqFuncionario, &QLabel::linkActivated, this,
            [this] { Guard([this] { LbPesqFuncionarioClick(); }); });
    ConnectGuarded(BtnPesquisa, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
    ConnectGuarded(DBGridExames, &DBGrid::dblClicked, this, [this] { DBGridExamesDblClick(); });
}

// Makes a fresh one-row filter at each show: both dates on the work date, or on the computer's
// date when no valid one is set, and result 0, "Não Realizado". The company and employee fields
// are left as they are.
void TFrmResultadoExames::FormShow()
{
    CdsFiltro->Close();
    CdsFiltro->CreateDataSet();
    CdsFiltro->Append();
    const QDate hoje = mainWindowState().DataTrabalho.isValid() ? mainWindowState().DataTrabalho : QDate::currentDate();
    CdsFiltro->FieldByName(QStringLiteral("Dta_Inicial"))->SetValue(hoje);
    CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->SetValue(hoje);
    CdsFiltro->FieldByName(QStringLiteral("Resultado"))->SetAsInteger(0);
    CdsFiltro->Post();
    pHabilitaFiltros();
    EdID_Cliente->setFocus();
}

// The ID is kept apart from the edit's text, which may hold a code not yet processed.
int TFrmResultadoExames::fEmpresa() const
{
    return Tag(LbID_Cliente);
}

int TFrmResultadoExames::fFuncionario() const
{
    return Tag(LbFuncionario);
}

// Sets only the ID and the name; the callers keep the code edit and the processed code in step.
// pSetCli_Cfg is called for a positive ID only.
void TFrmResultadoExames::pEmpresa(int iID, const QString& sNome)
{
    SetTag(LbID_Cliente, iID);
    EdNome_Empresa->setText(sNome);
    if (iID > 0)
        pSetCli_Cfg(iID);
}

// The processed code goes together with the text: if it were kept, typing the same code again
// would count as already handled and the name would stay empty.
void TFrmResultadoExames::pLimpaFuncionario()
{
    EdCod_Funcionario->clear();
    EdNome_Funcionario->clear();
    SetHint(LbPesqFuncionario, QString());
    SetHint(LbFuncionario, QString());
    SetTag(LbFuncionario, 0);
}

// Derives the state of the filter controls from the button's caption and the company fields, so it
// has to run again after either changes.
void TFrmResultadoExames::pHabilitaFiltros()
{
    // The caption serves as the flag: any text other than "Pesquisa" locks the filters, so a new
    // wording must be changed here as well.
    const bool livre = BtnPesquisa->text() == QLatin1String("Pesquisa");
    for (QWidget* w : std::initializer_list<QWidget*>{EdID_Cliente, LbPesqEmpresa, LbPesqFuncionario, DtpDta_Inicial,
                                                     DtpDta_Final, RgpResutado, CkbExMedico, CkbDeveLaudo})
        w->setEnabled(livre);
    // An employee code counts only within a company, so its edit stays read-only until the company
    // has both code and name. The employee search stays available without one, as its dialog can
    // bring the company along.
    const bool empresa = !EdID_Cliente->text().trimmed().isEmpty() && !EdNome_Empresa->text().isEmpty();
    EdCod_Funcionario->setEnabled(livre);
    EdCod_Funcionario->setReadOnly(!empresa);
    SetReadOnlyLook(EdCod_Funcionario, !empresa);
}

// Handles a company code once: a code equal to the last one processed returns without a query. A
// new one is looked up, unless the search dialog supplied it, and a change of company drops the
// employee.
void TFrmResultadoExames::EdID_ClienteExit()
{
    const QString codigo = EdID_Cliente->text().trimmed();
    if (codigo == Hint(LbID_Cliente))
        return;
    const int anterior = fEmpresa();
    // Runs on each way out from here on, exceptions included, so the controls match the fields and
    // the shared CdsTmp is not left open.
    const auto fim = qScopeGuard([this] {
        pHabilitaFiltros();
        pFechaCDSTmp(DM1->CdsTmp);
    });
    // LbPesqEmpresaClick has already set ID and name, so the code only needs to be recorded as
    // processed.
    if (Tag(LbPesqEmpresa) == 1) {
        SetHint(LbID_Cliente, codigo);
    } else if (!codigo.isEmpty()) {
        // A client or a partner.
        pRetornaDataSetServer(DM1->CdsTmp,
                              QStringLiteral("SELECT C.ID_Pessoa, C.Nome, C.Cliente FROM Pessoas C"
                                             " WHERE (C.Cliente = 1 OR C.Parceiro = 1) AND C.ID_Pessoa = :ID_Pessoa"),
                              {{QStringLiteral("ID_Pessoa"), codigo.toLongLong()}});
        // Fields and focus are settled before the message, because the lines below rely on
        // MsgBoxAbort not coming back.
        if (DM1->CdsTmp->IsEmpty()) {
            EdNome_Empresa->clear();
            pLimpaFuncionario();
            EdID_Cliente->setFocus();
            MsgBoxAbort(kCodigoNaoEncontrado);
        }
        // Recorded only once the code was found, so an unknown code is looked up again the next
        // time.
        SetHint(LbID_Cliente, codigo);
        pEmpresa(fInteiroCampo(DM1->CdsTmp, "ID_Pessoa"), textoCampo(DM1->CdsTmp, "Nome"));
    } else {
        SetTag(LbID_Cliente, 0);
    }
    // After a choice in the company dialog the ID is already the new one and equals anterior; that
    // is why LbPesqEmpresaClick clears the employee itself.
    if (fEmpresa() != anterior || EdNome_Empresa->text().isEmpty())
        pLimpaFuncionario();
    if (codigo.isEmpty() && !Hint(LbID_Cliente).isEmpty()) {
        EdNome_Empresa->clear();
        SetHint(LbID_Cliente, QString());
        SetTag(LbID_Cliente, 0);
    }
}

// Takes the company from the dialog's current row, then runs the same exit method as a typed code,
// with the Tag at 1 to skip the lookup.
void TFrmResultadoExames::LbPesqEmpresaClick()
{
    ClientDataSet* clientes = DM1->CdsClientes;
    // The Tag must fall back to 0 even when a step fails; otherwise the next typed code would be
    // accepted without a lookup. The dataset is closed here because its values are read until the
    // end.
    const auto fim = qScopeGuard([this, clientes] {
        clientes->Close();
        SetTag(LbPesqEmpresa, 0);
    });
    if (fPesquisar(24, clientes, FiltroPesquisa{QStringLiteral("ClientesEParceiros"), 0}, QStringLiteral("Nome"),
                   QStringLiteral("Empresas"), 0, 1, 1)
        != mrOk)
        return;
    const int id = fInteiroCampo(clientes, "ID_Pessoa");
    // Compared before pEmpresa overwrites the ID; afterwards the two would be equal.
    if (id != fEmpresa())
        pLimpaFuncionario();
    EdID_Cliente->setText(QString::number(id));
    pEmpresa(id, textoCampo(clientes, "Nome"));
    SetTag(LbPesqEmpresa, 1);
    EdID_ClienteExit();
}

// Follows the pattern of EdID_ClienteExit inside the chosen company: the code is the one
// Cli_Funcionarios holds for that client, while the ID kept in the Tag is the person's.
void TFrmResultadoExames::EdCod_FuncionarioExit()
{
    // Read-only means that no company is filled in, and the query below would have no client to
    // search in.
    if (EdCod_Funcionario->isReadOnly())
        return;
    const QString codigo = EdCod_Funcionario->text().trimmed();
    if (codigo == Hint(LbFuncionario))
        return;
    const auto fim = qScopeGuard([] { pFechaCDSTmp(DM1->CdsTmp); });
    if (Tag(LbPesqFuncionario) == 1) {
        SetHint(LbFuncionario, codigo);
    } else if (!codigo.isEmpty()) {
        // All joins are inner, so an employee without a Pess_Fisica row counts as not found.
        pRetornaDataSetServer(DM1->CdsTmp,
                              QStringLiteral("SELECT F.ID_Pessoa, F.Nome, F.Nro_Docto, PF.Dta_Nascimento, PF.Sexo"
                                             " FROM Cli_Funcionarios CF"
                                             " INNER JOIN Pessoas F ON F.ID_Pessoa = CF.ID_Funcionario"
                                             " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
                                             " WHERE CF.ID_Cliente = :ID_Cliente AND CF.Cod_Funcionario = :Codigo"),
                              {{QStringLiteral("ID_Cliente"), fEmpresa()}, {QStringLiteral("Codigo"), codigo.toLongLong()}});
        if (DM1->CdsTmp->IsEmpty()) {
            EdNome_Funcionario->clear();
            EdCod_Funcionario->setFocus();
            MsgBoxAbort(kCodigoNaoEncontrado);
        }
        SetHint(LbPesqFuncionario, textoCampo(DM1->CdsTmp, "Nro_Docto"));
        SetTag(LbFuncionario, fInteiroCampo(DM1->CdsTmp, "ID_Pessoa"));
        EdNome_Funcionario->setText(textoCampo(DM1->CdsTmp, "Nome"));
        SetHint(LbFuncionario, codigo);
    }
    if (codigo.isEmpty() && !Hint(LbFuncionario).isEmpty()) {
        EdNome_Funcionario->clear();
        SetHint(LbFuncionario, QString());
        SetTag(LbFuncionario, 0);
    }
}

// The dialog starts from the company shown but its choice may belong to another one, so company
// and employee are each compared with the form's own and replaced where they differ.
void TFrmResultadoExames::LbPesqFuncionarioClick()
{
    std::unique_ptr<FormBase> dlg = fCriaPesquisaFuncionario(fEmpresa(), EdID_Cliente->text(), EdNome_Empresa->text());
    // The dialog is destroyed before the datasets are closed, and by then the chosen values have
    // been copied. With both Tags back at 0, the next typed codes go through their lookups again.
    const auto fim = qScopeGuard([this, &dlg] {
        dlg.reset();
        SetTag(LbPesqEmpresa, 0);
        SetTag(LbPesqFuncionario, 0);
        DM1->CdsFuncionarios->Close();
        DM1->CdsCli_Funcionarios->Close();
        pHabilitaFiltros();
    });
    if (ShowModal(dlg.get()) != mrOk)
        return;
    const ClientDataSet* f = DM1->CdsCli_Funcionarios;
    const int cliente = fInteiroCampo(f, "ID_Cliente");
    if (cliente != fEmpresa()) {
        EdID_Cliente->setText(QString::number(cliente));
        // Marks the code as processed, so that leaving the company edit later neither queries it
        // again nor clears the employee.
        SetHint(LbID_Cliente, EdID_Cliente->text());
        pEmpresa(cliente, textoCampo(f, "Nome_Cliente"));
        SetTag(LbPesqEmpresa, 1);
    }
    const int funcionario = fInteiroCampo(f, "ID_Funcionario");
    if (funcionario != fFuncionario()) {
        SetHint(LbPesqFuncionario, textoCampo(f, "CPF"));
        SetTag(LbFuncionario, funcionario);
        EdNome_Funcionario->setText(textoCampo(f, "Nome_Funcionario"));
        EdCod_Funcionario->setText(textoCampo(f, "Cod_Funcionario"));
        SetTag(LbPesqFuncionario, 1);
        // Has to come before the exit method: if the company was only just filled in, the code
        // edit is still read-only and EdCod_FuncionarioExit would return at once.
        pHabilitaFiltros();
        EdCod_FuncionarioExit();
    }
}

// Works as a switch between searching and starting over. The guard calls pHabilitaFiltros on
// leaving, so it sees the final caption in both cases.
void TFrmResultadoExames::BtnPesquisaClick()
{
    CursorEspera espera;
    const auto fim = qScopeGuard([this] { pHabilitaFiltros(); });
    if (BtnPesquisa->text() == QLatin1String("Nova Pesquisa")) {
        CdsExames->Close();
        LbQtde->setText(QStringLiteral("Quantidade: 0"));
        BtnPesquisa->setText(QStringLiteral("Pesquisa"));
        return;
    }
    // A date or result still being edited is posted first, so the filter reads a finished row.
    if (CdsFiltro->IsEditing())
        CdsFiltro->Post();
    FiltroResultados filtro;
    // An ID is taken only while its edit has text; otherwise the filter keeps its default,
    // whatever the Tag holds.
    if (!EdID_Cliente->text().trimmed().isEmpty())
        filtro.idCliente = fEmpresa();
    if (!EdCod_Funcionario->text().trimmed().isEmpty())
        filtro.idFuncionario = fFuncionario();
    filtro.exameMedico = CkbExMedico->isChecked();
    filtro.deveLaudo = CkbDeveLaudo->isChecked();
    const Field* inicial = CdsFiltro->FieldByName(QStringLiteral("Dta_Inicial"));
    const Field* final = CdsFiltro->FieldByName(QStringLiteral("Dta_Final"));
    // A null date is not copied, and fPesquisaResultados tells a missing date by its being
    // invalid.
    if (!inicial->IsNull())
        filtro.inicial = inicial->AsDateTime().date();
    if (!final->IsNull())
        filtro.final = final->AsDateTime().date();
    filtro.resultado = fInteiroCampo(CdsFiltro, "Resultado");
    const PesquisaResultados p = fPesquisaResultados(filtro);
    // A refused filter stops here, before list and caption are touched, so the user can correct it
    // at once.
    if (!p.recusa.isEmpty())
        MsgBoxAbort(p.recusa);
    pRetornaDataSetServer(CdsExames, p.comando.sql, p.comando.valores);
    DBGridExames->SetColumns({QStringLiteral("Dsc_Exame"), QStringLiteral("ID_Exame"), QStringLiteral("Dta_Exame"),
                              QStringLiteral("Nome_Funcionario"), QStringLiteral("Nome_Cliente"), QStringLiteral("Dta_Cad"),
                              QStringLiteral("ID_Atendimento"), QStringLiteral("ResultadoCalc")});
    // Pairs of column index and width; columns 2, 5 and 6 keep the width they have.
    for (const auto& [coluna, largura] : {std::pair{0, 200}, std::pair{1, 60}, std::pair{3, 240}, std::pair{4, 240},
                                          std::pair{7, 50}})
        DBGridExames->setColumnWidth(coluna, largura);
    LbQtde->setText(QStringLiteral("Quantidade: %1").arg(CdsExames->RecordCount()));
    // Changed last: if the query raises an error, the caption stays at "Pesquisa" and the filters
    // stay free.
    BtnPesquisa->setText(QStringLiteral("Nova Pesquisa"));
}

void TFrmResultadoExames::DBGridExamesDblClick()
{
    if (!CdsExames->Active() || CdsExames->IsEmpty())
        return;
    // Held in an optional so that the wait cursor can end before the dialog opens, not with the
    // method.
    std::optional<CursorEspera> espera(std::in_place);
    const int atendimento = fInteiroCampo(CdsExames, "ID_Atendimento");
    const int exame = fInteiroCampo(CdsExames, "ID_Exame");
    ClientDataSet* ds = CdsAtend_ExamesResut;
    // An exam already loaded is reused while its dataset is open. Both keys are compared, since
    // one attendance can have several exams and one exam occurs in many attendances.
    if (atendimento != m_atendimentoCarregado || exame != m_exameCarregado || !ds->Active()) {
        ds->Close();
        // The provider is asked for the parameters only while there are none; later loads just
        // replace the values.
        if (ds->params().isEmpty())
            ds->FetchParams();
        ds->ParamByName(QStringLiteral("ID_Atendimento")).value = atendimento;
        ds->ParamByName(QStringLiteral("ID_Exame")).value = exame;
        ds->Open();
        // Stored after Open, so a failed load is not taken for a loaded exam.
        m_atendimentoCarregado = atendimento;
        m_exameCarregado = exame;
    }
    // The form needs exactly one record; if the exam is no longer there, the double click does
    // nothing.
    if (ds->RecordCount() != 1)
        return;
    TFrmAtend_Procedimentos form(this);
    SetTag(form.DsAtend_Exames, 2);
    // The one record serves as exam and as attendance, so both sources point to the same dataset.
    form.DsAtend_Exames->SetDataSet(ds);
    form.DsAtendimentos->SetDataSet(ds);
    form.CdsExamesLista = CdsExames;
    espera.reset();
    ShowModal(&form);
}

} // namespace vemo

#include "moc_UResultadoExames.cpp"
