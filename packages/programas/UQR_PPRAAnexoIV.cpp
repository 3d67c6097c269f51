/*
 * Prints the illumination levels measured at the places of a risk map, each with the minimum
 * required and a verdict. pCarrega reads the rows with one query and fills the page header and the
 * signature; the outer group then prints environment and position with the column headings, the
 * inner group a line per place. The inner handler also prepares the outer group's conclusion
 * footer, so that footer depends on the last place handled before the group closes.
 */
#include "UQR_PPRAAnexoIV.h"

#include "UAnexosProgramaRegras.h"
#include "UPPRAAnexoIRegras.h"

#include "packages/support/UFichaClinica.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"

namespace vemo::packs {

namespace {

// The map's illumination readings with the conclusion of their risk row,
// when it has one.
const char* const kSQLAnexoIV =
    "SELECT CMR.ID_Empresa, CMR.ID_Cliente, CMRI.ID_MapRisco, CMRI.ID_Lotacao, CL.Descricao AS Dsc_Lotacao,"
    " CL.codAmb AS Cod_Lotacao, CMRI.ID_Cargo, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo, CMRI.ID_Agente,"
    " CMRI.ID_Levantamento, CMRI.ID_LocalAvaliado, CMRI.Descricao AS Dsc_Local, CMRI.Nivel_Obtido,"
    " CMRI.Exposicao_Diaria, CMRI.Min_Exigido, CMRI.Consideracao, CMRRAD.Conc_PPRA"
    " FROM Cli_MRIluminamento CMRI"
    " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRI.ID_MapRisco"
    " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRI.ID_Lotacao"
    " INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = CMRI.ID_Cargo"
    " LEFT JOIN Cli_MRRiscosAd CMRRAD ON CMRRAD.ID_MapRisco = CMRI.ID_MapRisco AND CMRRAD.ID_Lotacao = CMRI.ID_Lotacao"
    " AND CMRRAD.ID_Cargo = CMRI.ID_Cargo AND CMRRAD.ID_Agente = CMRI.ID_Agente"
    " AND CMRRAD.ID_Levantamento = CMRI.ID_Levantamento"
    " WHERE CMRI.ID_MapRisco = :ID_MapRisco"
    " ORDER BY CMRI.ID_Lotacao, CMRI.ID_Cargo, CMRI.ID_Agente, CMRI.ID_Levantamento, CMRI.ID_LocalAvaliado";

const struct {
    const char* titulo;
    const char* nome;
    double largura;
} kColunas[] = {
    {"Local Avaliado", "QRLbLocal", 346},
    {"Nível de Iluminamento Obtido\nLux", "QRLbNivel", 170},
    {"Exposição Diária\nhh:mm", "QRLbExposicao", 120},
    {"Mínimo de Iluminamento Exigido\nLux", "QRLbMinimo", 190},
    {"Consideração\nMonitoramento", "QRLbConsideracao", 220},
};

} // namespace

TQRFrm_PPRAAnexoIV::TQRFrm_PPRAAnexoIV()
  : TQRFrm_AnexoPrograma("QRFrm_PPRAAnexoIV", QStringLiteral("Vemo® q5 - ANEXO IV PPRA"),
                         QStringLiteral("PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS"),
                         QStringLiteral("TABELA DE NÍVEIS OBTIDOS DE ILUMINAMENTO"), QStringLiteral("PPRA - TABELA IV"),
                         false)
{
    CdsAnexoIV = fCriaPrincipal("CdsAnexoIV", [this] { pCarrega(); });
    const double w = kLarguraPaisagem;

    QRGroupSetor = QuickRep1->AddGroup(QStringLiteral("QRGroupSetor"),
                                       QStringLiteral("ID_Lotacao+Dsc_Lotacao+ID_Cargo+Dsc_Cargo"), 76);
    fRotuloAnexo(QRGroupSetor, QString(), 0, 6, 80, 18, QStringLiteral("LOTAÇÃO"), 9, true);
    fRotuloAnexo(QRGroupSetor, QStringLiteral("QRLbLotacao"), 80, 6, 440, 18, {}, 9);
    fRotuloAnexo(QRGroupSetor, QString(), 530, 6, 70, 18, QStringLiteral("CARGO"), 9, true);
    fRotuloAnexo(QRGroupSetor, QStringLiteral("QRLbCargo"), 600, 6, w - 600, 18, {}, 9);
    // The line of a place is this group's own band; the constructor adds no detail band. The
    // query's ORDER BY keeps the places of one environment and position together.
    QRGroupLocal = QuickRep1->AddGroup(QStringLiteral("QRGroupLocal"), QStringLiteral("ID_LocalAvaliado"), 18);
    double x = 0;
    for (const auto& c : kColunas) {
        // The headings sit in the outer group and so repeat for every environment and position.
        // They reach from 30 to 74 (30 + 44) in a band 76 high, below the labels, which end at 24
        // (6 + 18).
        auto* t = fRotuloAnexo(QRGroupSetor, QString(), x, 30, c.largura, 44, QString::fromUtf8(c.titulo), 8, true,
                               true, Qt::AlignHCenter);
        t->SetColor(QColor(0xE6, 0xE6, 0xE6));
        fRotuloAnexo(QRGroupLocal, QLatin1String(c.nome), x, 0, c.largura, 18, {}, 8, false, true,
                     x == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
        x += c.largura;
    }
    QRGroupSetor->BeforePrint = [this](Band&, bool&) { QRGroupSetorBeforePrint(); };
    QRGroupLocal->BeforePrint = [this](Band&, bool&) { QRGroupLocalBeforePrint(); };

    QRFooterConclusao = QRGroupSetor->AddFooter(QStringLiteral("QRFooterConclusao"), 44);
    fRotuloAnexo(QRFooterConclusao, QString(), 0, 6, w, 18, QStringLiteral("Conclusão"), 9, true);
    QRMemoConclusao = QRFooterConclusao->Add<ReportMemo>(QStringLiteral("QRMemoConclusao"), 4, 26, w - 8, 14);
    QRMemoConclusao->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    QRMemoConclusao->SetWordWrap(true);
    // The memo starts at 14 high, from 26 to 40 in a footer of 44, so a longer conclusion relies
    // on wrapping and stretching to be printed whole.
    QRMemoConclusao->SetAutoStretch(true);
    QRMemoConclusao->SetAlignment(Qt::AlignJustify);
}

void TQRFrm_PPRAAnexoIV::pCarrega()
{
    pLimpaCabecalhoRodape();
    const qint64 mapa = fParametros(1)[0];
    const QVariantMap parametros{{QStringLiteral("ID_MapRisco"), mapa}};
    // fromLatin1 suits this query because its text is plain ASCII; accented letters added to it
    // would need fromUtf8, as the captions in kColunas do.
    DM1->pRetornaDataSetServer(CdsAnexoIV, QString::fromLatin1(kSQLAnexoIV), parametros);
    if (!CdsAnexoIV->IsEmpty()) {
        // The map's own company provides it; the client prints by name.
        pCarregaPrestador("ID_Empresa", mapa);
        pCarregaCliente(mapa, false);
    }
    // The professional named in the map comes first; when that is null, the highest professional
    // id among the map's responsibles with Elaboracao = 0 is taken. The alias MR has to exist in
    // the query that receives this expression. A map without readings gets its signature looked up
    // too.
    pCarregaAssinatura(QStringLiteral("COALESCE(MR.ID_RespAmbPPP, (SELECT MAX(R.ID_Profissional) FROM Cli_RespPPRA R"
                                      " WHERE R.ID_MapRisco = MR.ID_MapRisco AND R.Elaboracao = 0))"),
                       "Ass_ProfTec", parametros, false);
}

void TQRFrm_PPRAAnexoIV::QRGroupSetorBeforePrint()
{
    rotulo(QRGroupSetor, "QRLbLotacao")->SetCaption(CdsAnexoIV->FieldByName(QStringLiteral("Dsc_Lotacao"))->AsString());
    rotulo(QRGroupSetor, "QRLbCargo")->SetCaption(CdsAnexoIV->FieldByName(QStringLiteral("Dsc_Cargo"))->AsString());
}

void TQRFrm_PPRAAnexoIV::QRGroupLocalBeforePrint()
{
    ClientDataSet* a = CdsAnexoIV;
    Band* b = QRGroupLocal;
    // The verdict label is written only when fConsideracaoIluminamento returns a value, so without
    // this clearing a place could show the verdict of the one before.
    for (const auto& c : kColunas)
        rotulo(b, c.nome)->SetCaption(QString());
    QRMemoConclusao->Lines().clear();
    rotulo(b, "QRLbLocal")->SetCaption(a->FieldByName(QStringLiteral("Dsc_Local"))->AsString());
    rotulo(b, "QRLbNivel")->SetCaption(fNumero(valor(a, "Nivel_Obtido")));
    rotulo(b, "QRLbExposicao")->SetCaption(fHoraMinuto(valor(a, "Exposicao_Diaria")));
    rotulo(b, "QRLbMinimo")->SetCaption(fNumero(valor(a, "Min_Exigido")));
    ReportLabel* consideracao = rotulo(b, "QRLbConsideracao");
    if (const auto c = fConsideracaoIluminamento(valor(a, "Consideracao"))) {
        consideracao->SetCaption(c->texto);
        consideracao->SetFontColor(c->cor);
    }
    // The footer closing the environment and position shows its last place's conclusion.
    const QString conclusao = a->FieldByName(QStringLiteral("Conc_PPRA"))->AsString();
    // Without a conclusion the whole footer is switched off, heading included. Each place decides
    // anew: with a text at place 1 and none at place 2, the last, no footer prints; the other way
    // round, the text of place 2 appears.
    QRFooterConclusao->SetEnabled(!conclusao.isEmpty());
    if (!conclusao.isEmpty())
        QRMemoConclusao->SetText(conclusao);
}

VEMO_REGISTER_CLASS(TQRFrm_PPRAAnexoIV);

} // namespace vemo::packs

#include "moc_UQR_PPRAAnexoIV.cpp"
