/*
 * Turns the values of the PPRA document's rows into the texts, positions and visibility choices
 * its pages print, and builds the SQL that reads those rows. fSQLMapaPrograma gives one wide row
 * for a map, and the cover, company and flow texts are worked out from values of that kind. A
 * responsible's row first goes through fProfissionalCds, and the result feeds either the page 5
 * list or a signature column. The CIPA band takes two steps: pCriaBandaCIPA makes the labels once,
 * then pPreencheBandaCIPA writes into them for a given map. Apart from that band and the datasets
 * passed in, the functions keep no state, so the same values give the same result.
 */
#include "UPPRABaseRegras.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/report/Band.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"

namespace vemo::packs {

namespace {

// Both the total printed after "de" and the highest position that gets a label, so a report
// gaining or losing a page changes this number.
constexpr int kPaginasPPRA = 29;

// The brackets of a group numbered 1 to 13 by their first head count.
const char* const kSQLCipaGrupo =
    "SELECT ROW_NUMBER() OVER (ORDER BY Qtde_De) AS ID_CIPADimen, Qtde_Efetivos, Qtde_Suplentes, Efetivos_Acima,"
    " Suplentes_Acima FROM CIPA_Dimen WHERE ID_CIPAGrupo = :ID_CIPAGrupo";

} // namespace

// Position 4 gives "Página 4 de 29" and 29 gives "Página 29 de 29"; 30 gives an empty text, as the
// first three positions do.
QString fRotuloPaginaPPRA(int iPagina)
{
    if (iPagina < 4 || iPagina > kPaginasPPRA)
        return {};
    return QStringLiteral("Página %1 de %2").arg(iPagina).arg(kPaginasPPRA);
}

bool fComLocal(const QVariant& ID_Lotacao)
{
    // A null, a 0, a negative number and a text that is not a number all count as no site, since a
    // failed conversion gives 0.
    return !ID_Lotacao.isNull() && ID_Lotacao.toLongLong() > 0;
}

QString fLocalData(const QString& sMunicipio, const QDate& dData)
{
    // Only the date part falls back to the blank line; the municipality and the comma are printed
    // either way, so the date can be filled in by hand after them.
    return sMunicipio + QStringLiteral(", ") + (dData.isValid() ? CDow(dData, 0) : kDataEmBranco);
}

// Works only from d and p, so another cover can reuse it by passing its own positions and year
// separator. Without a site Local stays empty, although TopoLocal is filled in all the same.
TextosCapa fTextosCapa(const DadosCapa& d, const PosicoesCapa& p)
{
    TextosCapa t;
    t.BaixaFachada = fSim(d.FotoFachada);
    // The two arrays share one order (caption, years, client, site), which the four reads below
    // rely on. With the default positions the client text stands at 217 with a photo and at 383
    // without one.
    const double* topos = t.BaixaFachada ? p.ComFoto : p.SemFoto;
    t.TopoVigencia = topos[0];
    t.TopoAnos = topos[1];
    t.TopoCliente = topos[2];
    t.TopoLocal = topos[3];
    // With a site the client's name needs its own caption to tell it from the site's name; without
    // one the bare name is enough.
    if (fComLocal(d.ID_Lotacao)) {
        t.Cliente = QStringLiteral("Empresa / Sede: ") + d.SedeNome;
        t.Local = QStringLiteral("Local Avaliado - Sublocação: ") + d.LocalNome;
        // The photo starts lower when the site text is above it: 354 instead of 314 with the
        // default positions.
        t.TopoFoto = p.FotoComLocal;
    } else {
        t.Cliente = d.SedeNome;
        t.TopoFoto = p.FotoSemLocal;
    }
    t.Elaboracao = d.NomeEmpresa;
    t.LocalData = fLocalData(d.MunicipioEmpresa, d.DtaIni);
    // Both ends must be valid, as one date alone would give half a period. A period from 2019 to
    // 2020 reads "2019 / 2020" with the default separator, and one inside a single year repeats
    // that year.
    t.Vigencia = d.DtaIni.isValid() && d.DtaFin.isValid()
                     ? QString::number(d.DtaIni.year()) + p.SeparadorAnos + QString::number(d.DtaFin.year())
                     : kVigenciaEmBranco;
    return t;
}

QString fPaginaResponsaveis(int iCNAESecundarios)
{
    // The limit is exclusive: 7 activities still give "Pág. 4" and 8 give "Pág. 5".
    return iCNAESecundarios > 7 ? QStringLiteral("Pág. 5") : QStringLiteral("Pág. 4");
}

bool fMostraPontosAvaliacao(const QVariant& Status)
{
    return !Status.isNull() && Status.toInt() > 0;
}

QString fRotuloDocumento(const QVariant& TipoPessoa)
{
    // Must come before the switch: a null converts to 0, which would print "CPF" for a person
    // whose kind is not known.
    if (TipoPessoa.isNull())
        return QStringLiteral("CNPJ");
    switch (TipoPessoa.toInt()) {
    case 0:
        return QStringLiteral("CPF");
    case 2:
        return QStringLiteral("CAEPF");
    case 3:
        return QStringLiteral("CNO");
    // Kind 1 arrives here together with the values that have no label of their own.
    default:
        return QStringLiteral("CNPJ");
    }
}

// Both arguments are pasted into the statement as SQL expressions, normally column names, and are
// not bound values. The number is cut by position, so it must hold the digits without punctuation.
// Kind 0 turns 12345678901 into 123.456.789-01, and kind 1 turns 12345678000199 into
// 12.345.678/0001-99. Other kinds and a null kind match no WHEN and return the number as stored.
QString fSQLDocumentoFormatado(const QString& sTipo, const QString& sNumero)
{
    const QString n = sNumero;
    // The two-argument form of arg fills both markers in one pass, so a percent sign inside one
    // expression is not taken for a marker when the other is put in.
    return QStringLiteral("CASE %1 WHEN 0 THEN substr(%2, 1, 3) || '.' || substr(%2, 4, 3) || '.' || substr(%2, 7, 3)"
                          " || '-' || substr(%2, 10, 2)"
                          " WHEN 1 THEN substr(%2, 1, 2) || '.' || substr(%2, 3, 3) || '.' || substr(%2, 6, 3)"
                          " || '/' || substr(%2, 9, 4) || '-' || substr(%2, 13, 2) ELSE %2 END")
        .arg(sTipo, n);
}

QString fSQLCepFormatado(const QString& sCep)
{
    // Splits the code after the fifth digit: 01310100 becomes 01310-100. There is no ELSE, so a
    // null code stays null and does not come out as a lone hyphen.
    return QStringLiteral("CASE WHEN %1 IS NOT NULL THEN substr(%1, 1, 5) || '-' || substr(%1, 6, 3) END").arg(sCep);
}

// Chooses the format by length and prefix: 1133334444 gives (11) 3333-4444, 11987654321 gives (11)
// 9.8765-4321, and 08001234567 gives 0800 123 4567. A number of another length matches no branch
// and comes back null, so it does not print.
QString fSQLFoneFormatado(const QString& sFone)
{
    // The 0800 branches have to stay ahead of the plain ones of the same length, because CASE
    // takes the first match; otherwise 08001234567 would come out as (08) 0.0123-4567. The percent
    // sign in '0800%' is followed by a quote and not a digit, so arg leaves it alone.
    return QStringLiteral(
               "CASE WHEN length(%1) = 11 AND %1 LIKE '0800%' THEN '0800 ' || substr(%1, 5, 3) || ' ' || substr(%1, 8, 4)"
               " WHEN length(%1) = 10 AND %1 LIKE '0800%' THEN '0800 ' || substr(%1, 5, 6)"
               " WHEN length(%1) = 10 THEN '(' || substr(%1, 1, 2) || ') ' || substr(%1, 3, 4) || '-' || substr(%1, 7, 4)"
               " WHEN length(%1) = 11 THEN '(' || substr(%1, 1, 2) || ') ' || substr(%1, 3, 1) || '.'"
               " || substr(%1, 4, 4) || '-' || substr(%1, 8, 4) END")
        .arg(sFone);
}

// sColunasPrograma must name at least one column, because the statement puts a comma on both sides
// of it. Those columns may come from CMR or from a table added by sJuncoes, which is placed after
// the fixed joins and before WHERE; its leading space is added here.
QString fSQLMapaPrograma(const QString& sColunasPrograma, const QString& sJuncoes)
{
    // ID_Local decides the source of the address and phones: 0 takes them from the client, a
    // number above 0 from the site. The optional tables use LEFT JOIN so that a map without a
    // site, photo or CNAE still returns its row, while the client's INNER JOIN drops a map whose
    // person is not marked as a client. The map's own CIPA group wins over that of its CNAE class,
    // found by the first five characters of the code. Markers %1 to %5 are filled first and %6 and
    // %7 by a second arg call, so the pasted formats must not contain a percent sign followed by a
    // digit.
    return QStringLiteral(
               "SELECT CMR.ID_Empresa, CMR.ID_Cliente, CL.ID_Lotacao, CMR.ID_MapRisco, CMR.ID_Local,"
               " CLI.Nome AS SedeNome, CLI.Fantasia AS SedeFantasia, CLI.Tipo_Pessoa AS SedeTipo_Pessoa,"
               " %1 AS SedeNro_Docto, CL.Descricao AS LocalNome, CLS.Tipo_Pessoa AS LocalTipo_Pessoa,"
               " %2 AS LocalNro_Docto,"
               " CASE WHEN CMR.ID_Local > 0 THEN '' ELSE CLI.IE_RG END AS IE,"
               " CASE WHEN CMR.ID_Local > 0 THEN '' ELSE CLI.CCM_NIT END AS CCM_NIT,"
               " CASE WHEN CMR.ID_Local = 0 THEN CLI.Tipo_End ELSE CLS.Tipo_End END AS Tipo_End,"
               " CASE WHEN CMR.ID_Local = 0 THEN CLI.Endereco ELSE CLS.Endereco END AS Endereco,"
               " CASE WHEN CMR.ID_Local = 0 THEN CLI.End_Nro ELSE CLS.End_Nro END AS End_Nro,"
               " CASE WHEN CMR.ID_Local = 0 THEN CLI.Complemento ELSE CLS.Complemento END AS Complemento,"
               " CASE WHEN CMR.ID_Local = 0 THEN CLI.Bairro ELSE CLS.Bairro END AS Bairro,"
               " CASE WHEN CMR.ID_Local = 0 THEN M.Nome ELSE MS.Nome END AS Municipio,"
               " %3 AS Cep,"
               " CASE WHEN CMR.ID_Local = 0 THEN CLI.UF ELSE CLS.UF END AS UF,"
               " %4 AS Fone1, %5 AS Fone2, CLI.Email,"
               " %6,"
               " CMR.Qtde_FuncLevM, CMR.Qtde_FuncLevF, CMR.Qtde_FuncLevT, CMR.Qtde_FuncLev, CMR.Tipo_QtdeFunc,"
               " CMRA.Foto_Fachada, CNP.Cod_CNAE AS COD_CNAEPrincipal, C.Cod_CNAE, C.Descricao AS Dsc_CNAE,"
               " C.Grau_Risco, C.Pct_RAT, CG.ID_CIPAGrupo, CG.Cod_CIPAGrupo"
               " FROM Cli_MapRiscos CMR"
               " INNER JOIN Pessoas CLI ON CLI.ID_Pessoa = CMR.ID_Cliente AND CLI.Cliente = 1"
               " LEFT JOIN Municipios M ON M.Cod_Municipio = CLI.Cod_Municipio"
               " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Cliente = CMR.ID_Cliente AND CL.ID_Lotacao = CMR.ID_Local"
               " AND CMR.ID_Local > 0"
               " LEFT JOIN Cli_LotaSub CLS ON CLS.ID_Lotacao = CL.ID_Lotacao"
               " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLS.Cod_Municipio"
               " LEFT JOIN Cli_MRAd CMRA ON CMRA.ID_MapRisco = CMR.ID_MapRisco"
               " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = CLI.ID_Pessoa"
               " LEFT JOIN CNAE CNP ON CNP.ID_CNAE = PJ.ID_CNAE"
               " LEFT JOIN CNAE C ON C.ID_CNAE = CMR.ID_CNAE"
               " LEFT JOIN CNAE_Classes CC ON CC.Cod_CNAEClasse = substr(C.Cod_CNAE, 1, 5)"
               " LEFT JOIN CIPA_Grupos CG ON CG.ID_CIPAGrupo = COALESCE(CMR.ID_CIPAGrupo, CC.ID_CIPAGrupo)"
               "%7 WHERE CMR.ID_MapRisco = :ID_MapRisco")
        .arg(fSQLDocumentoFormatado(QStringLiteral("CLI.Tipo_Pessoa"), QStringLiteral("CLI.Nro_Docto")),
             fSQLDocumentoFormatado(QStringLiteral("CLS.Tipo_Pessoa"), QStringLiteral("CLS.Nro_Docto")),
             fSQLCepFormatado(QStringLiteral("(CASE WHEN CMR.ID_Local = 0 THEN CLI.Cep ELSE CLS.Cep END)")),
             fSQLFoneFormatado(QStringLiteral("(CASE WHEN CMR.ID_Local = 0 THEN CLI.Fone1 ELSE CLS.Fone1 END)")),
             fSQLFoneFormatado(QStringLiteral("(CASE WHEN CMR.ID_Local = 0 THEN CLI.Fone2 ELSE CLS.Fone2 END)")))
        .arg(sColunasPrograma, sJuncoes.isEmpty() ? QString() : u' ' + sJuncoes);
}

LayoutLocal fLayoutLocal(bool bComLocal, const QString& sLocalNome)
{
    // The values of each return follow the field order of LayoutLocal: band height, name height,
    // document top. Here only the 0 for the band hides anything; the other two keep their one-line
    // values.
    if (!bComLocal)
        return {0, 18, 22};
    // A name of exactly 65 characters still counts as one line; from 66 on, the name label grows
    // and the document row moves from 22 down to 43 to make room for it.
    if (sLocalNome.size() > kTamanhoNomeLocal)
        return {61, 44, 43};
    return {43, 18, 22};
}

QString fCNAEFormatado(const QVariant& Cod_CNAE)
{
    // Leaves before the mask is applied, so a missing code prints nothing at all. A code such as
    // 6201501 reads 6201-5-01.
    if (Cod_CNAE.isNull())
        return {};
    return EditMask::formatMaskText(QStringLiteral("9999-9-99;0;_"), Cod_CNAE.toString());
}

QStringList fFaixasCIPA()
{
    // The position in this list is the bracket number less one, the same numbering that
    // kSQLCipaGrupo yields and fTabelaCIPA uses. pCriaBandaCIPA reads kFaixasCIPA entries from it,
    // so the list and that constant must change together.
    return {QStringLiteral("0 a 19"),      QStringLiteral("20 a 29"),     QStringLiteral("30 a 50"),
            QStringLiteral("51 a 80"),     QStringLiteral("81 a 100"),    QStringLiteral("101 a 120"),
            QStringLiteral("121 a 140"),   QStringLiteral("141 a 300"),   QStringLiteral("301 a 500"),
            QStringLiteral("501 a 1000"),  QStringLiteral("1001 a 2500"), QStringLiteral("2501 a 5000"),
            QStringLiteral("5001 a 10000")};
}

// Starts from a full table of zeros and overwrites the cells that have a row, so a group with few
// or no brackets still fills each column. The order of the rows does not matter, except that a
// bracket given twice keeps its later row.
TabelaCIPA fTabelaCIPA(const QList<LinhaCIPA>& Linhas)
{
    TabelaCIPA t;
    // The limit is inclusive on purpose: thirteen brackets plus the "Acima" cell make 14 entries,
    // with indexes 0 to 13.
    for (int i = 0; i <= kFaixasCIPA; ++i) {
        t.Efetivos << QStringLiteral("0");
        t.Suplentes << QStringLiteral("0");
    }
    const auto texto = [](const QVariant& v) { return v.isNull() ? QStringLiteral("0") : v.toString(); };
    for (const LinhaCIPA& l : Linhas) {
        if (l.ID_CIPADimen.isNull())
            continue;
        const int faixa = l.ID_CIPADimen.toInt();
        // Keeps the index below inside the lists; a bracket 0 would otherwise write at -1, and a
        // 14 would land on the "Acima" cell.
        if (faixa < 1 || faixa > kFaixasCIPA)
            continue;
        t.Efetivos[faixa - 1] = texto(l.Qtde_Efetivos);
        t.Suplentes[faixa - 1] = texto(l.Qtde_Suplentes);
        // The figures for each further group above 10,000 are taken from the row of the last
        // bracket alone. Row 13 therefore fills two cells, index 12 with its own numbers and index
        // 13 with the Acima ones; on the other rows those fields are ignored.
        if (faixa == kFaixasCIPA) {
            t.Efetivos[kFaixasCIPA] = texto(l.Efetivos_Acima);
            t.Suplentes[kFaixasCIPA] = texto(l.Suplentes_Acima);
        }
    }
    return t;
}

// Creates the labels with "0" in the cells and returns pointers to those that change. The lists
// get one label per column from left to right, so index i there matches index i of the TabelaCIPA
// that fills them later.
BandaCIPA pCriaBandaCIPA(Band* Pai)
{
    BandaCIPA c;
    // The table's last frame ends at 112, inside this height. pPreencheBandaCIPA sets the same 116
    // when it shows the band again, so both places must change together.
    c.Banda = Pai->AddChild(QStringLiteral("ChildBandCIPA"), 116);
    Band* b = c.Banda;
    fRotulo(b, QString(), 0, 6, 200, 14, fFonte(9, fsBold), QStringLiteral("Grupo de Cipa"));
    c.Grupo = fRotulo(b, QStringLiteral("QRLbCod_CIPAGrupo"), 100, 6, 100, 14, fFonte(9));
    const QStringList faixas = fFaixasCIPA();
    // Thirteen brackets of equal width; the last column takes the rest for
    // its long caption.
    const double largFaixa = 46;
    fRotulo(b, QString(), 0, 24, kLarguraPrograma, 12, fFonte(7, fsBold),
            QStringLiteral("Nº de empregados no estabelecimento"), Qt::AlignHCenter);
    for (int i = 0; i <= kFaixasCIPA; ++i) {
        const double x = i * largFaixa;
        // The thirteen brackets take 13 x 46 = 598, and the last column gets what is left of
        // kLarguraPrograma, so a wider bracket directly narrows the long caption's column.
        const double larg = i < kFaixasCIPA ? largFaixa : kLarguraPrograma - kFaixasCIPA * largFaixa;
        // The extra unit makes neighbouring frames overlap on one line: the first spans 0 to 47
        // and the second starts at 46. Without it the columns would not share a border.
        fRetangulo(b, x, 38, larg + 1, 34);
        const QString cab = i < kFaixasCIPA ? faixas[i]
                                            : QStringLiteral("Acima de 10.000 para cada grupo de 2.500 acrescentar");
        // The last caption is much longer than "0 a 19", so it gets a smaller font and relies on
        // the word wrap below to fit in a height of 32.
        auto* t = fRotulo(b, QString(), x + 1, 39, larg - 2, 32, fFonte(i < kFaixasCIPA ? 7 : 6, fsBold), cab,
                          Qt::AlignHCenter);
        t->SetWordWrap(true);
        // The caption frame ends at 38 + 34 = 72, where the row of members starts; the row of
        // substitutes follows at 92. The labels sit 3 below the top of their row.
        fRetangulo(b, x, 72, larg + 1, 20);
        fRetangulo(b, x, 92, larg + 1, 20);
        // The names count from 1 while the list counts from 0, so QRLbCIPAEfetivos1 is
        // Efetivos[0].
        c.Efetivos << fRotulo(b, QStringLiteral("QRLbCIPAEfetivos%1").arg(i + 1), x + 1, 75, larg - 2, 14, fFonte(8),
                              QStringLiteral("0"), Qt::AlignHCenter);
        c.Suplentes << fRotulo(b, QStringLiteral("QRLbCIPASuplentes%1").arg(i + 1), x + 1, 95, larg - 2, 14,
                               fFonte(8), QStringLiteral("0"), Qt::AlignHCenter);
    }
    fRotulo(b, QString(), -1, 0, 1, 1, fFonte(6)); // keeps the band's first control at the left
    return c;
}

// Expects a band made by pCriaBandaCIPA, with its 14 labels in each list, and CdsPrograma standing
// on the map's row. It can be called again for another map, because the height, the enabled state
// and each cell are set on every call.
void pPreencheBandaCIPA(const BandaCIPA& b, ClientDataSet* CdsPrograma, ClientDataSet* CdsCipaGrupo)
{
    // The group's code decides whether the band shows, while the brackets are looked up by the
    // group's id; both come from the same row of the map.
    const QVariant grupo = fCampoCds(CdsPrograma, "Cod_CIPAGrupo");
    QList<LinhaCIPA> linhas;
    // Height and enabled state change together, so a band without a group neither prints nor
    // leaves a gap of 116 on the page.
    b.Banda->SetHeight(grupo.isNull() ? 0 : 116);
    b.Banda->SetEnabled(!grupo.isNull());
    b.Grupo->SetCaption(grupo.isNull() ? QString() : grupo.toString());
    // Without a group there is nothing to look up, so the server is not asked and CdsCipaGrupo
    // keeps whatever it held.
    if (!grupo.isNull()) {
        DM1->pRetornaDataSetServer(CdsCipaGrupo, QString::fromUtf8(kSQLCipaGrupo),
                                   {{QStringLiteral("ID_CIPAGrupo"), fCampoCds(CdsPrograma, "ID_CIPAGrupo")}});
        for (CdsCipaGrupo->First(); !CdsCipaGrupo->Eof(); CdsCipaGrupo->Next())
            linhas << LinhaCIPA{fCampoCds(CdsCipaGrupo, "ID_CIPADimen"), fCampoCds(CdsCipaGrupo, "Qtde_Efetivos"),
                                fCampoCds(CdsCipaGrupo, "Qtde_Suplentes"), fCampoCds(CdsCipaGrupo, "Efetivos_Acima"),
                                fCampoCds(CdsCipaGrupo, "Suplentes_Acima")};
    }
    // Runs with no rows too: the table is then all zeros, which clears the figures left in the
    // labels by an earlier map.
    const TabelaCIPA t = fTabelaCIPA(linhas);
    for (int i = 0; i <= kFaixasCIPA; ++i) {
        b.Efetivos[i]->SetCaption(t.Efetivos[i]);
        b.Suplentes[i]->SetCaption(t.Suplentes[i]);
    }
}

bool fMostraCNAESecundarios(int iLinhas, const QVariant& ID_Local, const QVariant& Cod_CNAE,
                            const QVariant& COD_CNAEPrincipal)
{
    // The null test has to come before the comparison with 0, since a null ID_Local converts to 0
    // and would pass for the headquarters. The two codes are compared as text.
    return iLinhas > 0 && !ID_Local.isNull() && ID_Local.toLongLong() == 0
           && Cod_CNAE.toString() == COD_CNAEPrincipal.toString();
}

QString fCaixaEmpresaFluxo(const QVariant& ID_Lotacao, const QString& sSedeNome, const QString& sLocalNome)
{
    // Without a site the box holds the bare company name; with one it reads "Sede: A, Local
    // Avaliado: B".
    if (!fComLocal(ID_Lotacao))
        return sSedeNome;
    return QStringLiteral("Sede: ") + sSedeNome + QStringLiteral(", Local Avaliado: ") + sLocalNome;
}

namespace {

QString fRegistroEngenheiro(const ProfissionalPPRA& p)
{
    // Only the value 1 selects CREA; a null or another number gives CAU, so a row without this
    // field still gets a prefix.
    const bool crea = !p.IdeOCSeg.isNull() && p.IdeOCSeg.toInt() == 1;
    return (crea ? QStringLiteral("CREA: ") : QStringLiteral("CAU: ")) + p.NroCreaSeg + u'/' + p.UfCreaSeg;
}

// "CRM: n/UF", with " - RQE: n/UF" when the specialist register is there
// (bVazioConta: an empty register counts as absent, not only a null one).
QString fRegistroMedico(const ProfissionalPPRA& p, bool bVazioConta)
{
    QString s = QStringLiteral("CRM: ") + p.NroCRM + u'/' + p.UfCRM;
    // Page 5's list passes false, so there an empty register that is not null still adds the RQE
    // part; the signature columns pass true and leave it out.
    const bool rqe = bVazioConta ? !p.MedNroRegistro.toString().isEmpty() : !p.MedNroRegistro.isNull();
    if (rqe)
        s += QStringLiteral(" - RQE: ") + p.MedNroRegistro.toString() + u'/' + p.UfNroRegistro;
    return s;
}

} // namespace

// Reads the dataset's current row without moving it, so the caller does the looping and must not
// call it at the end of the data.
ProfissionalPPRA fProfissionalCds(ClientDataSet* c)
{
    ProfissionalPPRA p;
    p.Nome = fTextoCds(c, "NOME");
    // The role flags stay QVariant because three cases matter later: yes, no and null. Read as
    // plain integers, a null would become 0, which means yes.
    p.EngSeguranca = fCampoCds(c, "ENG_SEGURANCA");
    p.MedCoordenador = fCampoCds(c, "MED_COORDENADOR");
    p.Medico = fCampoCds(c, "MEDICO");
    p.TecSeguranca = fCampoCds(c, "TEC_SEGURANCA");
    p.TecnologoSeg = fCampoCds(c, "TECNOLOGO_SEG");
    p.ID_Especialidade = fCampoCds(c, "ID_ESPECIALIDADE");
    p.IdeOCSeg = fCampoCds(c, "ideOCSeg");
    p.NroCreaSeg = fTextoCds(c, "NRO_CREASEG");
    p.UfCreaSeg = fTextoCds(c, "UF_CREASEG");
    p.NroSSST = fTextoCds(c, "NRO_SSST");
    p.UfSSST = fTextoCds(c, "UF_SSST");
    p.NroCRQ = fTextoCds(c, "NRO_CRQ");
    p.NroCRM = fTextoCds(c, "NRO_CRM");
    p.UfCRM = fTextoCds(c, "UF_CRM");
    // Also kept as QVariant, so that fRegistroMedico can tell a null register from an empty one.
    p.MedNroRegistro = fCampoCds(c, "MED_NROREGISTRO");
    p.UfNroRegistro = fTextoCds(c, "UF_NROREGISTRO");
    p.Elaboracao = fCampoCds(c, "ELABORACAO");
    p.Flags = fFlagsAssinatura(c);
    return p;
}

// The order of the tests is the rule for someone with several roles: the first match gives both
// the title and the register, and the rest are ignored. An engineer who is also the coordinating
// physician is listed here as the engineer, whereas fColunaAssinatura tests the coordinator first
// and signs for the physician.
CargoRegistro fCargoRegistroLista(const ProfissionalPPRA& p)
{
    if (fSim(p.EngSeguranca))
        return {QStringLiteral("Engenheiro de Seg. do Trab."), fRegistroEngenheiro(p)};
    if (fSim(p.MedCoordenador))
        return {QStringLiteral("Médico Coordenador"), fRegistroMedico(p, false)};
    // Reached only when the coordinator flag is not a yes, so a coordinating physician with this
    // specialty keeps the coordinator's title.
    if (!p.ID_Especialidade.isNull() && p.ID_Especialidade.toInt() == 1)
        return {QStringLiteral("Médico do Trabalho"), fRegistroMedico(p, false)};
    if (fSim(p.TecSeguranca))
        return {QStringLiteral("Técnico de Seg. do Trabalho"),
                QStringLiteral("SST-MTB: ") + p.NroSSST + u'/' + p.UfSSST};
    if (fSim(p.TecnologoSeg))
        return {QStringLiteral("Tecnólogo em Seg. do Trabalho"), QStringLiteral("CRQ: ") + p.NroCRQ};
    // With no known role both texts are empty.
    return {};
}

QString fResponsabilidadeLista(const QVariant& Elaboracao)
{
    return fSim(Elaboracao) ? QStringLiteral("Elaboração do PPRA") : QString();
}

QString fParagrafoVisita(const QDate& dLevantamento, const QString& sNome, const QString& sDocumento)
{
    // The pieces are joined with + and not with arg, so a percent sign in a name cannot disturb
    // the text. An invalid date leaves its place empty and the rest of the sentence stays. The
    // document number is printed exactly as passed, so a caller that wants punctuation must add it
    // beforehand.
    return QStringLiteral("A visita técnica na qual foi executado o levantamento de riscos ambientais foi realizada na "
                          "data ")
           + (dLevantamento.isValid() ? dLevantamento.toString(QStringLiteral("dd/MM/yyyy")) : QString())
           + QStringLiteral(" e teve como acompanhante o(a) Senhor(a) ") + sNome + QStringLiteral(" CPF Nº. ")
           + sDocumento
           + QStringLiteral(", representante e/ou designado(a) pelo empregador, sendo este(a) responsável pelo "
                            "fornecimento das informações inerentes aos locais de trabalho, atividades "
                            "desenvolvidas, processos e produtos utilizados.");
}

QString fParagrafoEncerramento(const QString& sElaborador)
{
    // Only the name of who prepared the document varies. The validity of one year is fixed
    // wording, not worked out from the programme's dates, so it stays the same whatever period the
    // cover shows.
    return QStringLiteral("O presente PPRA - Programa de Prevenção de Riscos Ambientais foi elaborado por ") + sElaborador
           + QStringLiteral(", objetivando atender ao disposto da NR-09 da Portaria 3.214 de 08 de Junho de 1978, "
                            "onde a empresa se torna ciente das não conformidades e que podem interferir no bom "
                            "andamento de suas atividades. O PPRA foi assinado na última página do documento base, "
                            "sendo válido para os devidos fins legais por 1 (um) ano a partir da data de início do "
                            "PPRA desde que não haja modificações fundamentais na empresa.");
}

// Takes the first role that matches, physicians before engineer and technician, and fills name,
// register and title from it. Whether the scanned signature prints is worked out apart, from the
// flags of that same role, so a column can show a name without its image.
ColunaAssinatura fColunaAssinatura(const ProfissionalPPRA& p, bool bDireita)
{
    ColunaAssinatura c;
    c.Responsabilidade = QStringLiteral("Responsável pela ")
                         + (fSim(p.Elaboracao) ? QStringLiteral("Elaboração") : QString()) + QStringLiteral(" do PPRA");
    const FlagsAssinatura& f = p.Flags;
    if (fSim(p.MedCoordenador)) {
        c.Nome = p.Nome;
        c.Registro = fRegistroMedico(p, true);
        c.Cargo = QStringLiteral("Médico do Trabalho");
        // Two permissions must both be yes: the one for this role and the general one. A null in
        // either leaves the space blank for signing by hand.
        c.Assinatura = fSim(f.AssMedCoord) && fSim(f.Assinatura);
    } else if (fSim(p.Medico) && fNao(p.MedCoordenador)) {
        // This branch asks for an explicit no in the coordinator flag, so a physician whose flag
        // is null does not match here and the tests below go on.
        c.Nome = p.Nome;
        c.Registro = fRegistroMedico(p, true);
        c.Cargo = QStringLiteral("Médico do Trabalho");
        c.Assinatura = fSim(f.AssMedExam) && fSim(f.Assinatura);
    } else if (fSim(p.EngSeguranca)) {
        c.Nome = p.Nome;
        c.Cargo = QStringLiteral("Engenheiro de Segurança do Trabalho");
        c.Registro = fRegistroEngenheiro(p);
        // Engineer and technician share the AssProfTec permission, while the two kinds of
        // physician have one each.
        c.Assinatura = fSim(f.AssProfTec) && fSim(f.Assinatura);
    } else if (fSim(p.TecSeguranca)) {
        c.Nome = p.Nome;
        c.Registro = QStringLiteral("SSST-MTb: ") + p.NroSSST + u'/' + p.UfSSST;
        c.Cargo = QStringLiteral("Técnico de Segurança do Trabalho");
        c.Assinatura = fSim(f.AssProfTec) && fSim(f.Assinatura);
    }
    // Permission is not enough without an image to print. When no role matched, Assinatura is
    // still false here and stays so.
    c.Assinatura = c.Assinatura && f.Imagem;
    if (bDireita)
        c.Nome = p.Nome;
    // Has to come after the right column's name is set, because the shape depends on the final
    // name. A left column with no matching role has no name and so no shape.
    c.Linha = !c.Nome.isEmpty();
    return c;
}

QList<QPair<int, int>> fParesAssinatura(int n)
{
    QList<QPair<int, int>> pares;
    // Steps two at a time, left then right. Five professionals give (0, 1), (2, 3) and (4, -1),
    // and none gives an empty list. Callers must test for -1 before using the second index.
    for (int i = 0; i < n; i += 2)
        pares << qMakePair(i, i + 1 < n ? i + 1 : -1);
    return pares;
}

LinhaSublocacao fLinhaSublocacao(bool bComLocal, const QString& sLocalNome, double dAltura, double dLargura)
{
    // The designed size is returned even for the hidden line, so the caller can apply all three
    // values without a special case.
    if (!bComLocal)
        return {false, dAltura, dLargura};
    // Uses the same limit as fLayoutLocal, so a site name takes two lines here exactly when it
    // does on the company page.
    if (sLocalNome.size() > kTamanhoNomeLocal)
        return {true, 44, 585};
    return {true, dAltura, dLargura};
}

} // namespace vemo::packs
