/*
 * Turns the stored codes and text lengths of the LTCAT into printable Portuguese text and layout
 * measures, and holds the report's fixed wording and the query for its professional and companion.
 * The functions that take a code pass it through fCodigoInteiro first and give an empty string
 * when that fails, so a missing value prints as nothing. The sizing functions go by character
 * counts, not by rendered width, so their thresholds belong to the layout they were set for. No
 * function changes shared state, so the order of calls is free; the base text is built once, at
 * its first use, and then shared.
 */
#include "ULTCATRegras.h"

#include "UPPRABaseRegras.h"

#include <utility>

namespace vemo::packs {

// An empty result covers two cases that the caller cannot tell apart: a value fCodigoInteiro
// refuses and a number outside 0 to 2. Code 0 is an answer of its own with its own text, so it
// must not be merged with the missing value.
QString fAchadoLTCAT(const QVariant& Codigo)
{
    int c = 0;
    if (!fCodigoInteiro(Codigo, c))
        return {};
    switch (c) {
    case 0:
        return QStringLiteral("Não Identificado");
    case 1:
        return QStringLiteral("Sim");
    case 2:
        return QStringLiteral("Não");
    default:
        return {};
    }
}

// InsalubrePct packs a percentage and a grade into one code: 1 to 9 walk a grid of three
// percentages by three grades, and 10 stands alone. The finding is tested first, so for 0 or 2 the
// result is "N/A" whatever InsalubrePct holds.
QString fAdicionalInsalubre(const QVariant& Insalubre, const QVariant& InsalubrePct)
{
    int i = 0;
    if (!fCodigoInteiro(Insalubre, i))
        return {};
    if (i == 0 || i == 2)
        return QStringLiteral("N/A");
    int p = 0;
    // The order of the tests matters: fCodigoInteiro has to fill p before its range is checked,
    // and || stops at the first failure. The range 1 to 10 also keeps the table indexes below from
    // going negative or past the end.
    if (i != 1 || !fCodigoInteiro(InsalubrePct, p) || p < 1 || p > 10)
        return {};
    // 10 has to leave here, because (10 - 1) / 3 is 3, one past the last entry of pct.
    if (p == 10)
        return QStringLiteral("40% (grau máximo)");
    static const char* const pct[] = {"5%", "10%", "20%"};
    static const char* const grau[] = {"mínimo", "médio", "máximo"};
    // The quotient picks the percentage and the remainder the grade: p = 6 gives 5 / 3 = 1 and 5 %
    // 3 = 2, so "10% (grau máximo)", while p = 7 gives 2 and 0, so "20% (grau mínimo)". The grades
    // carry accents and need fromUtf8; the percentages are plain ASCII. Both values go into one
    // arg call, so the percent sign of the first is not scanned again as a marker.
    return QStringLiteral("%1 (grau %2)").arg(QLatin1String(pct[(p - 1) / 3]), QString::fromUtf8(grau[(p - 1) % 3]));
}

// The rate is fixed, so the finding alone decides and there is no percentage code to read as in
// fAdicionalInsalubre.
QString fAdicionalPericuloso(const QVariant& Periculoso)
{
    int i = 0;
    if (!fCodigoInteiro(Periculoso, i))
        return {};
    if (i == 1)
        return QStringLiteral("30%");
    // A number other than 0, 1 and 2 gives an empty string and not "N/A", which keeps an unknown
    // code apart from a negative finding.
    return i == 0 || i == 2 ? QStringLiteral("N/A") : QString();
}

// Builds "code - text", except for code 0, whose text stands without a number. Codes 2 to 4 and 6
// to 8 share their three sentences in pairs, so the number in front is what tells the two of a
// pair apart.
QString fGFIP(const QVariant& GFIP)
{
    int g = 0;
    if (!fCodigoInteiro(GFIP, g))
        return {};
    // The number of years is the one thing that differs among the special retirement texts, so the
    // sentence is kept once here.
    const auto especial = [](int anos) {
        return QStringLiteral("Exposição a agente nocivo (aposentadoria especial aos %1 anos de trabalho)").arg(anos);
    };
    QString texto;
    switch (g) {
    // Returns at once so that the "0 - " prefix added at the end does not appear: the text already
    // opens with "Em branco".
    case 0:
        return QStringLiteral("Em branco – Sem exposição a agente nocivo. Trabalhador nunca esteve exposto.");
    case 1:
        texto = QStringLiteral("Não exposição a agente nocivo. Trabalhador já esteve exposto");
        break;
    case 2:
    case 6:
        texto = especial(15);
        break;
    case 3:
    case 7:
        texto = especial(20);
        break;
    case 4:
    case 8:
        texto = especial(25);
        break;
    case 5:
        texto = QStringLiteral("Não exposto a agente nocivo");
        break;
    case 99:
        texto = QStringLiteral("Não Aplicável");
        break;
    default:
        break;
    }
    // Reached by the codes other than 0. Code 6 gives "6 - " and the 15-year sentence; a code with
    // no case leaves texto empty, so 12 gives "12 - ".
    return QString::number(g) + QStringLiteral(" - ") + texto;
}

// Estimates how many printed rows the text takes by cutting it into pieces of 80 characters, then
// grows the given heights by what exceeds two pieces. The heights passed in must therefore already
// have room for two.
TamanhoBanda fTamanhoBandaLTCAT(const QStringList& Linhas, double dBanda, double dMemo)
{
    TamanhoBanda t{dBanda, dMemo, 583};
    constexpr int kPedaco = 80;
    // The empty list has to be tested first, since first() needs at least one element. The check
    // looks at the untrimmed start of the first line alone, so a text whose first line is blank
    // keeps the base size even when later lines have content.
    if (Linhas.isEmpty() || Linhas.first().left(kPedaco).trimmed().isEmpty())
        return t;
    int pedacos = 0;
    // Adding kPedaco - 1 before dividing rounds up: 80 characters give 1 piece, 81 give 2. An
    // empty line would give 0, and max raises it to 1 because it still takes a row.
    for (const QString& linha : Linhas)
        pedacos += std::max<qsizetype>(1, (linha.trimmed().size() + kPedaco - 1) / kPedaco);
    // Lines of 170 and 0 characters make 3 + 1 = 4 pieces, two over the limit, so the memo grows
    // by 40 and the band by 30.
    if (pedacos > 2) {
        t.Memo += 20 * (pedacos - 2);
        t.Banda += 15 * (pedacos - 2);
        t.Largura = 570;
    }
    return t;
}

// The limits are inclusive: 71 characters still get the smallest frame, 72 the middle one and 141
// the largest. An empty title also gets the smallest.
FrameAgente fFrameAgenteLTCAT(const QString& sTitulo)
{
    if (sTitulo.size() <= 71)
        return {22, 2};
    if (sTitulo.size() <= 140)
        return {40, 8};
    return {66, 20};
}

// The flags Medico, Eng_Seguranca and Eng_Ambiental mean yes when 0. Medico is tested first, so
// someone who is both doctor and safety engineer appears as doctor with the CRM data. The
// environmental register is separate and fills the columns ending in 2; without it Prof2 and
// Tipo_CRC2 are empty but the number and state are '0', so test the former. The professional comes
// by INNER JOIN and is required, while a missing companion leaves its columns null. Each continued
// piece starts with a space to keep the SQL words apart.
const QString kSQLProfRespAcomp = QStringLiteral(
    "SELECT P.Nome AS ProfResp,"
    " CASE WHEN PC.Medico = 0 THEN 'Médico do Trabalho'"
    " WHEN PC.Eng_Seguranca = 0 THEN 'Engenheiro de Segurança do Trabalho' END AS Prof,"
    " CASE WHEN PC.Medico = 0 THEN PC.Nro_CRM WHEN PC.Eng_Seguranca = 0 THEN PC.Nro_CREASeg END AS Nro_CRC,"
    " CASE WHEN PC.Medico = 0 THEN PC.UF_CRM WHEN PC.Eng_Seguranca = 0 THEN PC.UF_CREASeg END AS CRC_UF,"
    " CASE WHEN PC.Medico = 0 THEN 'CRM: ' WHEN PC.ideOCSeg = 1 THEN 'CREA: ' WHEN PC.ideOCSeg = 2 THEN 'CAU: '"
    " END AS Tipo_CRC,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN 'Engenheiro Ambiental' ELSE '' END AS Prof2,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN 'CREA: ' ELSE '' END AS Tipo_CRC2,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN PC.Nro_CREAAmb ELSE '0' END AS Nro_CRC2,"
    " CASE WHEN PC.Eng_Ambiental = 0 THEN PC.UF_CREAAmb ELSE '0' END AS CRC_UF2,"
    " P.Email, CA.Ass_ProfTec, PC.Assinatura, PC.Img_Assinatura, A.Nome AS AcompResp, A.Nro_Docto AS AcompRespCPF"
    " FROM Cli_MapRiscos CliMapR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CliMapR.ID_ProfLTCAT"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = CliMapR.ID_Cliente"
    " LEFT JOIN Pessoas A ON A.ID_Pessoa = CliMapR.ID_AcompLTCAT"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
    " WHERE CliMapR.ID_MapRisco = :ID_MapRisco");

// Nothing is put between type and number, so sTipo has to bring its own spacing, as the query's
// 'CRM: ' does: 'CRM: ', '123', 'SP' and a slash give "CRM: 123/SP". An empty state still leaves
// the separator at the end.
QString fRegistroLTCAT(const QString& sTipo, const QString& sNumero, const QString& sUF, const QString& sSeparador)
{
    return sTipo + sNumero + sSeparador + sUF;
}

// The values are in the order Banda, Nome, Documento. Without a site the band height 0 is what
// removes it; the other two keep their normal values. A name of exactly kTamanhoNomeLocal
// characters still counts as short.
BandaLocalLTCAT fBandaLocalLTCAT(bool bComLocal, const QString& sNome)
{
    if (!bComLocal)
        return {0, 22, 22};
    if (sNome.size() > kTamanhoNomeLocal)
        return {60, 44, 42};
    return {42, 22, 22};
}

// The name lands between "da " and " efetuamos", whose spaces are part of the literals, so pass it
// without spaces around it. The article is fixed in the feminine whatever the name.
QString fIntroducaoLTCAT(const QString& sNome)
{
    return QStringLiteral("Em atenção à solicitação da ") + sNome
           + QStringLiteral(" efetuamos o levantamento de suas instalações, a fim de identificar a presença de agentes "
                            "agressivos nas diversas fases do processo administrativo ")
           + QStringLiteral("e operacional, bem como os funcionários envolvidos e os meios de controle adotados para a "
                            "preservação da saúde e integridade desses funcionários.");
}

} // namespace vemo::packs

namespace vemo::packs {

namespace {
// Takes a plain char pointer, so QStringLiteral, which needs a literal at the place of use, cannot
// serve here; fromUtf8 keeps the accents.
ItemTexto fItem(ItemTexto::Tipo t, const char* s)
{
    return {t, QString::fromUtf8(s)};
}
} // namespace

// The outer index is the page less 5, so index 0 is page 5. The reference stays valid until the
// program ends and the lists are shared by the callers.
const QList<QList<ItemTexto>>& fTextosLTCATBase()
{
    using T = ItemTexto;
    // Built at the first call and kept. The section numbers are typed into the texts and run on
    // from one page to the next, so an item added or moved means renumbering by hand. Section 4
    // has no title here: the list starts with its body and goes on to 4.1.
    static const QList<QList<ItemTexto>> paginas = {
        // Page 5, after the introduction.
        {fItem(T::Paragrafo, "Consideram-se agentes agressivos os agentes físicos, químicos e biológicos existentes nos "
                             "ambientes de trabalho que, em função de sua natureza, concentração ou intensidade e tempo de "
                             "exposição, são capazes de causar danos à saúde do trabalhador."),
         fItem(T::Subtitulo, "4.1. AGENTES FÍSICOS"),
         fItem(T::Paragrafo, "As diversas formas de energia a que possam estar expostos os trabalhadores, tais como ruído, "
                             "vibrações, pressões anormais, temperaturas extremas, radiações ionizantes e não ionizantes."),
         fItem(T::Subtitulo, "4.2. AGENTES QUÍMICOS"),
         fItem(T::Paragrafo, "As substâncias, compostos ou produtos que possam penetrar no organismo pela via respiratória, "
                             "nas formas de poeiras, fumos, névoas, neblinas, gases ou vapores, ou que possam ter contato "
                             "ou ser absorvidos pelo organismo através da pele ou por ingestão."),
         fItem(T::Subtitulo, "4.3. AGENTES BIOLÓGICOS"),
         fItem(T::Paragrafo, "As bactérias, fungos, bacilos, parasitas, protozoários e vírus, entre outros."),
         fItem(T::Paragrafo, "Os limites de tolerância adotados são os da NR 15 e, na sua falta, os limites de exposição "
                             "ocupacional da ACGIH."),
         fItem(T::Titulo, "5. TÉCNICAS E METODOLOGIAS DAS AVALIAÇÕES REALIZADAS"),
         fItem(T::Paragrafo, "Ruído contínuo ou intermitente: avaliado em decibéis na curva de compensação A, dB(A), com "
                             "o instrumento operando em resposta lenta.")},
        // Page 6.
        {fItem(T::Paragrafo, "Ruído de impacto: avaliado em decibéis na curva de compensação C, dB(C), com o instrumento "
                             "operando em resposta rápida. Na dosimetria, o nível equivalente é obtido pela fórmula "
                             "Dose Leq = Log (D) x 16,61 + 85."),
         fItem(T::Paragrafo, "Os demais agentes foram avaliados qualitativamente, por inspeção visual dos locais e das "
                             "atividades."),
         fItem(T::Titulo, "6. FUNDAMENTOS LEGAIS"),
         fItem(T::Subtitulo, "6.1. Trabalhista"),
         fItem(T::Paragrafo, "A caracterização e a classificação da insalubridade e da periculosidade seguem a NR-15 e a "
                             "NR-16 da Portaria 3.214/78. O trabalho em condições de periculosidade assegura ao "
                             "trabalhador o adicional de 30% sobre o salário, sem os acréscimos resultantes de "
                             "gratificações, prêmios ou participação nos lucros da empresa."),
         fItem(T::Paragrafo, "O exercício de trabalho em condições de insalubridade, acima dos limites de tolerância "
                             "estabelecidos na NR-15, assegura ao trabalhador a percepção de adicional de 40%, 20% ou 10% "
                             "do salário mínimo, segundo se classifiquem nos graus máximo, médio e mínimo. Havendo mais de "
                             "um fator de insalubridade, considera-se apenas o de grau mais elevado, vedada a percepção "
                             "cumulativa."),
         fItem(T::Paragrafo, "São consideradas atividades ou operações perigosas as realizadas com explosivos, nas "
                             "condições do Anexo 1 da NR-16.")},
        // Page 7.
        {fItem(T::Paragrafo, "São também perigosas as atividades com inflamáveis (Anexo 2), com radiações ionizantes ou "
                             "substâncias radioativas e com energia elétrica, nas condições da NR-16."),
         fItem(T::Subtitulo, "6.2. - Previdenciário"),
         fItem(T::Paragrafo, "A aposentadoria especial é devida ao segurado que tiver trabalhado exposto a agentes "
                             "nocivos à saúde, de modo permanente, não ocasional nem intermitente, durante 15, 20 ou 25 "
                             "anos, conforme o Anexo IV do Regulamento da Previdência Social."),
         fItem(T::Paragrafo, "A comprovação da efetiva exposição aos agentes nocivos é feita pelo Perfil Profissiográfico "
                             "Previdenciário (PPP), emitido pela empresa com base neste laudo técnico, nos termos dos "
                             "artigos 57 e 58 da Lei nº 8.213/91 e do Decreto nº 3.048/99. O laudo informa a existência de "
                             "tecnologia de proteção coletiva ou individual que diminua a intensidade do agente a limites "
                             "de tolerância."),
         fItem(T::Titulo, "7. ORIENTAÇÕES"),
         fItem(T::Paragrafo, "As medidas de proteção coletiva devem ser priorizadas em relação aos equipamentos de "
                             "proteção individual. A eliminação ou neutralização da condição insalubre, comprovada por "
                             "nova avaliação, faz cessar o pagamento do adicional respectivo."),
         fItem(T::Paragrafo, "Os equipamentos de proteção individual fornecidos devem possuir Certificado de Aprovação "
                             "(CA), ser adequados ao risco e ter o seu uso orientado, exigido e registrado pela empresa. "
                             "Este laudo deve ser revisto sempre que houver alteração nos ambientes, nos processos ou na "
                             "organização do trabalho.")},
    };
    return paginas;
}

// Fixed text that takes no name. The pieces are joined by the compiler, so the space that ends a
// piece is what separates the words there.
const QString kResultadosLTCAT = QStringLiteral(
    "As avaliações dos agentes agressivos a que os funcionários desta Empresa estão expostos e as suas respectivas "
    "conclusões estão descritas na (s) Tabela (s) anexada (s) a este Laudo.");
const QString kEncerramentoLTCAT = QStringLiteral(
    "O presente laudo expressa a verdade sobre as condições de trabalho das áreas e funções relacionadas, com base nas "
    "informações prestadas pela empresa e nas avaliações realizadas.");

} // namespace vemo::packs
