/*
 * Prints the cover on a single landscape detail band, most of it fixed drawing: the tick boxes and
 * the exam grid are made in the constructor and never touched again. Only the identification
 * values come from the database. The report's BeforePrint loads the row, then the band's
 * BeforePrint clears and fills the labels through m_rotulos. Labels are found there by name, so
 * the names given to Par in the constructor must match those used by the handler.
 */
#include "UQR_EnvProntuario.h"

#include "UQR_Clinicos.h"

#include "packages/support/UFichaClinica.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// The employee at his current admission and occupation with the client: no
// row without them, nor when the workplace or the position is gone.
const char* const kSQLEnvProntuario =
    "SELECT F.ID_Pessoa AS ID_Funcionario, F.Nome AS Nome_Funcionario, F.Nro_Docto AS CPF, F.IE_RG,"
    " FL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, FL.ID_Cargo, CG.Descricao AS Dsc_Cargo,"
    " CG.Cod_Cargo, CF.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ"
    " FROM Pessoas F"
    " INNER JOIN Cli_Funcionarios CF ON CF.ID_Funcionario = F.ID_Pessoa"
    " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao"
    " INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao AND FL.ID_Ocupacao = FA.ID_Ocupacao"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
    " INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = CF.ID_Cliente"
    " WHERE FA.ID_Cliente = :ID_Cliente AND FA.ID_Funcionario = :ID_Funcionario";

// Width of the drawing on the landscape page. The tick boxes and the exam columns are both cut
// from it, so they end at the same right edge.
constexpr double kLargura = 1040;
// Top of the first exam line. The column headings sit right above it, from 206 - 38 + 18 = 186 to
// 206.
constexpr double kTopoExames = 206;
constexpr double kLinhaExame = 38;
constexpr int kLinhasExame = 10;

} // namespace

// The label registry is created in the initialiser list because the body registers labels in it
// through Par. The form owns it and frees it in the destructor.
TQRFrm_EnvProntuario::TQRFrm_EnvProntuario()
  : m_rotulos(new RotulosFicha)
{
    setObjectName(QStringLiteral("QRFrm_EnvProntuario"));
    SetCaption(QStringLiteral("Vemo® q5 - Envelope de Prontuário"));
    CdsEnvProntuario = fNovoCdsFicha(this, "CdsEnvProntuario");
    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Envelope de Prontuário"), CdsEnvProntuario);
    QuickRep1->SetOrientation(QPageLayout::Landscape);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    RotulosFicha& R = *m_rotulos;

    // The height follows from the grid: 206 + 38 * 10 + 4 = 590. Changing the number or height of
    // the lines resizes the band along with them.
    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"),
                                     kTopoExames + kLinhaExame * kLinhasExame + 4);
    // Adds a label straight to the band, outside m_rotulos. It serves fixed texts, which the
    // handler neither clears nor fills.
    const auto rotulo = [this](const char* nome, double x, double y, double w, double h, const QFont& fonte,
                               const QString& texto) {
        auto* l = DetailBand1->Add<ReportLabel>(QLatin1String(nome), x, y, w, h);
        l->SetFont(fonte);
        l->SetCaption(texto);
        return l;
    };
    const auto caixa = [this](double x, double y, double w, double h) {
        DetailBand1->Add<ReportShape>(QString(), x, y, w, h)->SetShape(ShapeType::Rectangle);
    };
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 9, fsBold);
    rotulo("QRLbTitulo", 0, 2, kLargura, 28, ReportFont(QStringLiteral("Arial"), 16, fsBold),
           QStringLiteral("PRONTUÁRIO MÉDICO"))
        ->SetAlignment(Qt::AlignHCenter);

    // The identification.
    caixa(0, 36, kLargura, 72);
    // The widths leave a margin of 6 inside the frame: 6 + 694 = 700 is where the next pair
    // starts, and 700 + 334 = 1034 ends 6 short of the border at 1040.
    R.Par(DetailBand1, QStringLiteral("Nome:"), "QRLbNome_Funcionario", 6, 42, 694);
    R.Par(DetailBand1, QStringLiteral("RG:"), "QRLbIE_RG", 700, 42, 334);
    R.Par(DetailBand1, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 6, 64, 514);
    R.Par(DetailBand1, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 520, 64, 514);
    R.Par(DetailBand1, QStringLiteral("CPF:"), "QRLbCPF", 6, 86, 294);
    R.Par(DetailBand1, QStringLiteral("Empresa:"), "QRLbNome_Cliente", 300, 86, 480);
    R.Par(DetailBand1, QStringLiteral("CNPJ:"), "QRLbCNPJ", 780, 86, 254);

    // The boxes the clinic ticks.
    const char* const caixas[] = {"DIGITADO", "EMISSÃO ASO", "REALIZAÇÃO EX. COMPL.", "SOLICITAÇÃO EX. COMPL."};
    for (int i = 0; i < 4; ++i) {
        // kLargura is a double, so the division keeps its fraction. Here the boxes start at 0,
        // 260, 520 and 780.
        const double x = i * kLargura / 4;
        caixa(x, 118, kLargura / 4, 44);
        rotulo("", x + 4, 122, kLargura / 4 - 8, 14, negrito, QString::fromUtf8(caixas[i]));
    }

    // The exam lines.
    const double colunas[] = {0, 460, 760, kLargura};
    const char* const titulos[] = {"EXAME", "DATA", "MÉDICO"};
    for (int i = 0; i < 3; ++i) {
        caixa(colunas[i], kTopoExames - kLinhaExame + 18, colunas[i + 1] - colunas[i], kLinhaExame - 18);
        rotulo("", colunas[i], kTopoExames - kLinhaExame + 21, colunas[i + 1] - colunas[i], 14, negrito,
               QString::fromUtf8(titulos[i]))
            ->SetAlignment(Qt::AlignHCenter);
    }
    const QFont linha = ReportFont(QStringLiteral("Arial"), 9);
    const char* const tipos[] = {"ADM", "PER", "MF", "RT", "DEM"};
    for (int n = 0; n < kLinhasExame; ++n) {
        // Lines start at 206, 244 and so on to 548. The last one ends at 586, inside the band's
        // 590.
        const double y = kTopoExames + n * kLinhaExame;
        for (int i = 0; i < 3; ++i)
            caixa(colunas[i], y, colunas[i + 1] - colunas[i], kLinhaExame);
        for (int t = 0; t < 5; ++t) {
            // Small boxes at 12, 100, 188, 276 and 364. The last caption ends at 364 + 18 + 50 =
            // 432, short of the date column at 460.
            const double x = 12 + t * 88;
            caixa(x, y + 12, 14, 14);
            rotulo("", x + 18, y + 12, 50, 14, linha, QString::fromLatin1(tipos[t]));
        }
        // The gaps between the slashes are room for writing day, month and year by hand.
        rotulo("", colunas[1] + 40, y + 12, 260, 14, linha, QStringLiteral("           /           /   "));
        rotulo("", colunas[2] + 8, y + 12, 60, 14, linha, QStringLiteral("DR."));
    }

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

TQRFrm_EnvProntuario::~TQRFrm_EnvProntuario()
{
    // The header only forward-declares RotulosFicha. The delete needs the complete class, so the
    // destructor is defined here.
    delete m_rotulos;
}

void TQRFrm_EnvProntuario::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsEnvProntuario, [this] {
        // Position decides the meaning: "12;345;" selects client 12 and employee 345.
        const QList<qint64> p = fParametrosForm(Hint(this), 2);
        DM1->pRetornaDataSetServer(CdsEnvProntuario, QString::fromUtf8(kSQLEnvProntuario),
                                   {{QStringLiteral("ID_Cliente"), p[0]}, {QStringLiteral("ID_Funcionario"), p[1]}});
    });
}

void TQRFrm_EnvProntuario::DetailBand1BeforePrint()
{
    ClientDataSet* c = CdsEnvProntuario;
    const RotulosFicha& R = *m_rotulos;
    const auto v = [c](const char* campo) { return fValorFicha(c, QLatin1String(campo)); };
    // Clears before filling, so no text of an earlier print is left. The list names the same seven
    // labels as the calls below; a new value label belongs in both.
    R.Limpa({"QRLbNome_Funcionario", "QRLbDsc_Lotacao", "QRLbDsc_Cargo", "QRLbIE_RG", "QRLbCPF", "QRLbNome_Cliente",
             "QRLbCNPJ"});
    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    R.Texto("QRLbIE_RG", v("IE_RG"));
    // CPF and CNPJ are put into their printed form here, as the query returns the document number
    // column as stored.
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbNome_Cliente", v("Nome_Cliente"));
    R.Texto("QRLbCNPJ", fMascaraFicha(v("CNPJ"), kMascaraCNPJ));
}

VEMO_REGISTER_CLASS(TQRFrm_EnvProntuario);

} // namespace vemo::packs

#include "moc_UQR_EnvProntuario.cpp"
