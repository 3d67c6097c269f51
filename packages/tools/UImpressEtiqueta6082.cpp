/*
 * Prints employee labels on Letter sheets of 14: a small form opens a dialog where positions are
 * marked, and the dialog builds a report from the marks. The marks live in the buttons' tags, with
 * i_Marcados as their running count, and reach the report as a list of positions from 1 to 14.
 * BeforePrint loads the employees if needed and spreads them over sheets, OnNeedData moves to the
 * next sheet, and the OnPrint of each data label fetches the employee that this sheet assigns to
 * its position.
 */
#include "packages/tools/UImpressEtiqueta6082.h"

#include "packages/tools/UEtiqueta6082Regras.h"

#include "packages/support/UDM_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vemo::packs {

// --- TQRFrmListPimaco6082 --------------------------------------------------------------------------

TQRFrmListPimaco6082::TQRFrmListPimaco6082(const QList<int>& Posicoes) : m_posicoes(Posicoes)
{
    SetCaption(QStringLiteral("Vemo® q5 - Pimaco 6082"));
    // fCarregaFuncionarios queries through DM1, so one must exist before the first load; one
    // already there is shared.
    if (!DM1)
        DM1 = new TDM1(this);
    CdsFunciona = new ClientDataSet(this);
    CdsFunciona->setObjectName(QStringLiteral("CdsFunciona"));
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetReportTitle(QStringLiteral("Vemo® q5 - PIMACO 6082"));
    QuickRep1->Page().pageSize = QPageSize(QPageSize::Letter);
    QuickRep1->SetMargins(FromMm(4), FromMm(21), FromMm(4), FromMm(21));
    // One detail band is one whole sheet. A Letter page is 279.4 mm high, and two margins of 21 mm
    // leave 237.4 mm, so a single band of 237.3 mm fits and a taller one would not.
    Band* folha = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), FromMm(237.3));
    // Label n: column (n - 1) mod 2, row (n - 1) div 2.
    const double topos[] = {0.26, 34.13, 68.00, 101.86, 135.73, 169.60, 201.61};
    // Offsets in millimetres from the label's top left corner. The name gets the position number
    // appended and also decides the font and the field below.
    const struct {
        const char* nome;
        double x, y, w;
    } dados[] = {{"QRLbDscFuncionario", 11.9, 3.4, 74.6}, {"QRLbCodFuncio", 27.5, 11.1, 35},
                 {"QRLbNroRg", 66.4, 11.1, 32},           {"QRLbCodCliente", 27.5, 18.5, 35},
                 {"QRLbDscEmpresa", 11.9, 25.7, 74.6}};
    const struct {
        const char* texto;
        double x, y;
    } fixos[] = {{"Cod. Func.:", 3.0, 11.1}, {"R.G:", 58.0, 11.1}, {"Credencial:", 3.0, 18.5}, {"Empresa:", 3.0, 21.9},
                 {"PCMSO/NR7", 78.0, 18.5}};
    for (int n = 1; n <= kEtiquetasFolha6082; ++n) {
        // For n = 4 the column is 1 and the row 1, so x0 is 106.63 and y0 is 34.13; its name text
        // then starts at 118.53 by 37.53 mm.
        const double x0 = (n - 1) % 2 == 0 ? 0.26 : 106.63;
        const double y0 = topos[(n - 1) / 2];
        for (const auto& d : dados) {
            auto* l = folha->Add<ReportLabel>(QString::fromLatin1(d.nome) + QString::number(n), FromMm(x0 + d.x),
                                              FromMm(y0 + d.y), FromMm(d.w), FromMm(4.5));
            l->SetFont(ReportFont(QStringLiteral("Arial"), 9, d.nome == std::string("QRLbDscFuncionario") ? fsBold : 0));
            // Comparing with a std::string compares the characters, not the pointers. The last
            // branch catches whatever is left, so a new entry in dados needs its own branch or it
            // prints RAZAOSOCIAL.
            const QString campo = d.nome == std::string("QRLbDscFuncionario") ? QStringLiteral("NOMEFUNCIONARIO")
                                  : d.nome == std::string("QRLbCodFuncio")    ? QStringLiteral("ID_FUNCIONARIO")
                                  : d.nome == std::string("QRLbNroRg")        ? QStringLiteral("IE_RG")
                                  : d.nome == std::string("QRLbCodCliente")   ? QStringLiteral("ID_CLIENTE")
                                                                              : QStringLiteral("RAZAOSOCIAL");
            // n and campo are captured by value because the handler runs long after this loop has
            // ended.
            l->OnPrint = [this, n, campo](TextControl&, QString& t) {
                t.clear();
                // m_folha is -1 until OnNeedData first runs and equals the sheet count after the
                // last sheet; both cases print blank.
                if (m_folha < 0 || m_folha >= m_folhas.size())
                    return;
                // Positions count from 1 and the sheet's vector from 0. The value found is a row
                // of CdsFunciona, or -1 for a label left blank.
                const int i = m_folhas[m_folha][n - 1];
                if (i < 0)
                    return;
                t = CdsFunciona->valueAt(i, CdsFunciona->FieldByName(campo)->Index()).toString();
            };
        }
        // The fixed captions stand beside the first positions' data only.
        if (n <= 2)
            for (const auto& f : fixos) {
                // The caption is part of the name so that the five captions of one label get
                // different names.
                auto* l = folha->Add<ReportLabel>(QStringLiteral("QRLbFixo%1_%2").arg(n).arg(QString::fromUtf8(f.texto)),
                                                  FromMm(x0 + f.x), FromMm(y0 + f.y), FromMm(24), FromMm(4));
                l->SetFont(ReportFont(QStringLiteral("Arial"), 7));
                l->SetCaption(QString::fromUtf8(f.texto));
            }
    }
    // Advances before testing, which is why m_folha starts at -1: with two sheets the answers are
    // true, true, false, and with none the first answer is already false.
    QuickRep1->OnNeedData = [this](Report&, bool& mais) {
        ++m_folha;
        mais = m_folha < m_folhas.size();
    };
    // Employees loaded earlier by pVisualizar are reused, and a report run without that dialog
    // loads them here. Sheets and counter are rebuilt on every run, so a second run starts again
    // at the first sheet.
    QuickRep1->BeforePrint = [this](Report&, bool&) {
        if (!CdsFunciona->Active())
            fCarregaFuncionarios();
        m_folhas = fFolhasEtiquetas6082(m_posicoes, CdsFunciona->RecordCount());
        m_folha = -1;
    };
}

TQRFrmListPimaco6082::~TQRFrmListPimaco6082() = default;

// Gives one row per admission without a dismissal date, across all clients, so a person with two
// open admissions gets two labels. The column aliases are the field names the OnPrint handlers
// look up, and the row order decides who gets which label; ID_Admissao settles equal names.
int TQRFrmListPimaco6082::fCarregaFuncionarios()
{
    DM1->pRetornaDataSetServer(CdsFunciona,
                               QStringLiteral("SELECT F.ID_Pessoa AS ID_FUNCIONARIO, F.Nome AS NOMEFUNCIONARIO, F.IE_RG,"
                                              " C.ID_Pessoa AS ID_CLIENTE, C.Nome AS RAZAOSOCIAL FROM Pessoas AS C"
                                              " INNER JOIN Func_Admissoes AS FA ON FA.ID_Cliente = C.ID_Pessoa"
                                              " INNER JOIN Pessoas AS F ON F.ID_Pessoa = FA.ID_Funcionario"
                                              " WHERE FA.Dta_Demissao IS NULL ORDER BY C.Nome, F.Nome, FA.ID_Admissao"));
    return CdsFunciona->RecordCount();
}

// --- TFrmImpressEtiqueta6082 ------------------------------------------------------------------------

TFrmImpressEtiqueta6082::TFrmImpressEtiqueta6082()
{
    SetCaption(QStringLiteral("Vemo® q5 - Impressão de Etiqueta PIMACO 6082"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(MakeLabel(this, "LbSelecione", QStringLiteral("Selecione a(s) Etiqueta(s) que deseja imprimir:")));
    auto* g = new QGridLayout;
    // Mirrors the sheet, with buttons in grid columns 0 and 2 and their captions in 1 and 3: i = 3
    // puts button 4 in row 1, column 2.
    for (int i = 0; i < 14; ++i) {
        SpeedButton[i] = MakeNamed<QToolButton>(this, QStringLiteral("SpeedButton%1").arg(i + 1).toLatin1().constData());
        SpeedButton[i]->setText(QString::number(i + 1));
        SpeedButton[i]->setMinimumSize(120, 28);
        Label[i] = MakeLabel(this, QStringLiteral("Label%1").arg(i + 1).toLatin1().constData(),
                             QStringLiteral("Posição %1").arg(i + 1));
        // The hint keeps the unmarked caption, from which pMostraMarca rebuilds the text.
        SetHint(Label[i], QStringLiteral("Posição %1").arg(i + 1));
        g->addWidget(SpeedButton[i], i / 2, (i % 2) * 2);
        g->addWidget(Label[i], i / 2, (i % 2) * 2 + 1);
        ConnectGuarded(SpeedButton[i], &QToolButton::clicked, this, [this, i] { pEtiqueta(i + 1); });
    }
    raiz->addLayout(g);
    // The anchor is what makes QLabel emit linkActivated; its target is ignored by the handlers.
    LbMarcarTodos = MakeLabel(this, "LbMarcarTodos", QStringLiteral("<a href=\"#\">Marcar Todos</a>"));
    LbDesmarcarTodos = MakeLabel(this, "LbDesmarcarTodos", QStringLiteral("<a href=\"#\">Desmarcar Todos</a>"));
    auto* links = new QHBoxLayout;
    links->addWidget(LbMarcarTodos);
    links->addWidget(LbDesmarcarTodos);
    links->addStretch();
    raiz->addLayout(links);
    raiz->addWidget(MakeLabel(this, "LbObs1", QStringLiteral("Obs.: Aplicável Somente à Primeira Página.")));
    raiz->addWidget(MakeLabel(this, "LbObs2",
                              QStringLiteral("Obs 2 .: Caso não haja nenhuma etiqueta marcada, todas serão impressas.")));
    raiz->addWidget(MakeLabel(this, "LbCodigo", QStringLiteral("Cód. Pimaco 6082 Tam. 33,9 mm x 101,6 mm")));
    auto* botoes = new QHBoxLayout;
    BtnVisualizar = MakeButton(this, "BtnVisualizar", QStringLiteral("&Visualizar"));
    BtnImprimir = MakeButton(this, "BtnImprimir", QStringLiteral("&Imprimir"));
    Button3 = MakeButton(this, "Button3", QStringLiteral("&Fechar"));
    botoes->addStretch();
    botoes->addWidget(BtnVisualizar);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(Button3);
    raiz->addLayout(botoes);
    ConnectGuarded(LbMarcarTodos, &QLabel::linkActivated, this, [this](const QString&) { pMarcarTodos(true); });
    ConnectGuarded(LbDesmarcarTodos, &QLabel::linkActivated, this, [this](const QString&) { pMarcarTodos(false); });
    ConnectGuarded(BtnVisualizar, &QPushButton::clicked, this, [this] { pVisualizar(false); });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { pVisualizar(true); });
    ConnectGuarded(Button3, &QPushButton::clicked, this, [this] { close(); });
}

TFrmImpressEtiqueta6082::~TFrmImpressEtiqueta6082() = default;

namespace {

// Starts from the hint and not from the text shown, so marking twice does not add a second tick.
void pMostraMarca(QLabel* l, bool marcada)
{
    l->setText(marcada ? Hint(l) + QStringLiteral(" √") : Hint(l));
    l->setStyleSheet(marcada ? QStringLiteral("color: green") : QStringLiteral("color: black"));
}

} // namespace

// Flips one position, given as 1 to 14. Tag, counter and caption must change together: Posicoes
// reads the tags, while pVisualizar checks the counter.
void TFrmImpressEtiqueta6082::pEtiqueta(int iPosicao)
{
    QToolButton* b = SpeedButton[iPosicao - 1];
    const bool marca = Tag(b) == 0;
    SetTag(b, marca ? 1 : 0);
    i_Marcados += marca ? 1 : -1;
    pMostraMarca(Label[iPosicao - 1], marca);
}

void TFrmImpressEtiqueta6082::pMarcarTodos(bool bMarca)
{
    for (int i = 0; i < 14; ++i) {
        SetTag(SpeedButton[i], bMarca ? 1 : 0);
        pMostraMarca(Label[i], bMarca);
    }
    // Set outright instead of counted up, so it is right whatever was marked before.
    i_Marcados = bMarca ? 14 : 0;
}

// Walks the buttons in order, so the list is ascending: buttons 5 and 2 marked give 2, 5. An empty
// list makes the report fill every position.
QList<int> TFrmImpressEtiqueta6082::Posicoes() const
{
    QList<int> p;
    for (int i = 0; i < 14; ++i)
        if (Tag(SpeedButton[i]) == 1)
            p << i + 1;
    return p;
}

void TFrmImpressEtiqueta6082::pVisualizar(bool bImprimir)
{
    TQRFrmListPimaco6082 relatorio(Posicoes());
    // Loaded here for the check below; BeforePrint then finds the data set active and does not
    // query again.
    const int funcionarios = relatorio.fCarregaFuncionarios();
    // More marks than employees stops the run: 14 marked with 10 employees is refused. With
    // nothing marked the counter is 0, so the check passes and the same 10 are printed.
    if (funcionarios < i_Marcados) {
        ShowMessage(MessageRequest{QString(),
                                   QStringLiteral("Operação Abortada! A empresa tem %1 Funcionários e você selecionou %2 "
                                                  "etiquetas.\rSelecione apenas o número de funcionários existentes na "
                                                  "empresa.")
                                       .arg(funcionarios)
                                       .arg(i_Marcados),
                                   MsgIcon::Information, mbOK, mbOK, true});
        return;
    }
    if (!bImprimir) {
        relatorio.QuickRep1->Preview();
        return;
    }
    relatorio.QuickRep1->Prepare();
    QPrinter impressora;
    QPrintDialog dialogo(&impressora, this);
    // The dialog writes the chosen printer and settings into impressora, which Print then uses.
    // Leaving it any way but OK, or answering the question with anything but Yes, ends without
    // printing.
    if (ShowModal(&dialogo) != mrOk)
        return;
    if (ShowMessage(MessageRequest{QStringLiteral("Atenção !"), QStringLiteral("Deseja realmente prosseguir?"),
                                   MsgIcon::Question, mbYes | mbCancel, mbYes, false})
        != mbYes)
        return;
    relatorio.QuickRep1->Print(impressora);
}

// --- TFrmImpressao -----------------------------------------------------------------------------------

TFrmImpressao::TFrmImpressao()
{
    SetCaption(QStringLiteral("Vemo® q5 - Impressão"));
    if (!DM1)
        DM1 = new TDM1(this);
    Button1 = MakeButton(this, "Button1", QStringLiteral("Pimaco"));
    (new QVBoxLayout(this))->addWidget(Button1);
    // The dialog is built anew for each click, so marks from an earlier opening are not carried
    // over.
    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] {
        TFrmImpressEtiqueta6082 dialogo;
        ShowModal(&dialogo);
    });
}

TFrmImpressao::~TFrmImpressao() = default;

} // namespace vemo::packs

using vemo::packs::TFrmImpressao;
using vemo::packs::TQRFrmListPimaco6082;
// The macro receives the bare class name, which the using declaration above makes visible outside
// the namespace.
VEMO_REGISTER_CLASS(TFrmImpressao);
