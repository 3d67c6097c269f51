// The checks of the spreadsheet upload: the header check per phase and the
// validation of rows into accepted and rejected rows.
#include "packages/tools/UUploadRegras.h"

#include <gtest/gtest.h>

using namespace vemo::packs;

namespace {

// A full phase-4 row that passes with the CPF rule on; tests change cells.
LinhaPlanilha funcionarioBom()
{
    // Cells start as empty strings, not absent keys, so the row has the full phase-4 header set. A
    // test that blanks a cell therefore leaves the same state as a cell nobody filled in.
    LinhaPlanilha L;
    for (const QString& c : fColunasFase(fuFuncionarios))
        L.insert(c, QString());
    L["NOME_FUNCIONARIO"] = "MARIA DA SILVA";
    // Dates are typed as day/month/year. Birth on 10 May 1990 lies before admission on 1 February
    // 2015, so the order rule between the two holds until a test moves one of them.
    L["DATA_NASCIMENTO_FUNCIONARIO"] = "10/05/1990";
    L["DATA_ADMISSAO_FUNCIONARIO"] = "01/02/2015";
    L["MATRICULA_FUNCIONARIO"] = "A-100";
    // The check digits have to be right or tests that expect acceptance would fail. The weighted
    // sum of 529982247 is 295, and 2950 mod 11 gives 2; with that 2 appended the sum is 347, and
    // 3470 mod 11 gives 5. The punctuation stays in on purpose of the rule that strips it.
    L["CPF_FUNCIONARIO"] = "529.982.247-25";
    L["NIT(PIS/PASEP)_FUNCIONARIO"] = "120.5487.898-3";
    L["CODIGO_AMBIENTE"] = "ADM";
    L["CODIGO_CARGO"] = "AUX01";
    L["SEXO_FUNCIONARIO"] = "F";
    return L;
}

// A rejected row's values (by dataset column) as revalidation reads them
// back through the header map.
LinhaPlanilha linhaRejeitada(const QVariantMap& rejeitada)
{
    LinhaPlanilha R;
    // The map runs from spreadsheet header to dataset column, so the key names the cell to fill
    // and the value names the column to read.
    const QHash<QString, QString> mapa = fColunasRevalidacao(fuFuncionarios);
    for (auto it = mapa.begin(); it != mapa.end(); ++it) {
        const QVariant v = rejeitada.value(it.value());
        // A QDate turned into text by QVariant comes out as 1990-05-10, so dates are written back
        // as 10/05/1990, the form the cells use. A refused date is held as text and goes through
        // unchanged, for example 31/13/2010. A column the rejected row lacks becomes an empty
        // string.
        R.insert(it.key(), v.typeId() == QMetaType::QDate ? v.toDate().toString("dd/MM/yyyy") : v.toString());
    }
    return R;
}

// Context of a first validation with the CPF and eSocial rules both on and no accepted keys
// seeded. Tests that revalidate take a copy and set bRevalida on it.
ContextoUpload cpfObrigatorio()
{
    ContextoUpload c;
    c.bCPFObrig = true;
    c.bESocial = true;
    return c;
}

} // namespace

TEST(UploadCabecalho, CountsNamesAndMessagesPerPhase)
{
    struct Caso {
        int fase;
        // Pinned here as a literal, so adding or removing a column in a phase has to be a
        // deliberate change in this table too.
        int colunas;
        const char* divergencia;
    };
    const Caso casos[] = {
        {1, 4, "Operação abortada. O conjunto de dados selecionado esta divergente da Primeira Fase (Lotações da Empresa)."},
        {2, 2, "Operação abortada. O conjunto de dados selecionado esta divergente da Segunda Fase (Cargos da Empresa)."},
        {3, 3, "Operação abortada. O conjunto de dados selecionado esta divergente da Terceira Fase (Estrutura Organizacional)."},
        {4, 40, "Operação abortada. O conjunto de dados selecionado esta divergente da Quarta Fase (Funcionários e Ocupações)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fase);
        const QStringList certas = fColunasFase(c.fase);
        // The short, long and lower-case lists below are built from this count, so a wrong count
        // ends the test here instead of producing misleading failures further on.
        ASSERT_EQ(certas.size(), c.colunas);
        EXPECT_EQ(fMsgDivergenciaFase(c.fase), QString::fromUtf8(c.divergencia));
        EXPECT_TRUE(fChecaCabecalho(c.fase, certas).ok);

        // One column too many or too few: refused without a list.
        for (const QStringList& errada : {certas.mid(0, c.colunas - 1), certas + QStringList{"EXTRA"}}) {
            const ChecagemCabecalho r = fChecaCabecalho(c.fase, errada);
            EXPECT_FALSE(r.ok);
            // With the wrong number of columns both the list and its text stay empty. That is how
            // a count mismatch differs from a name mismatch, where the missing headers are listed.
            EXPECT_TRUE(r.faltando.isEmpty());
            EXPECT_TRUE(r.sMsgColunas.isEmpty());
        }
        // Right count, last header in lower case: listed (the compare is case-sensitive).
        QStringList minuscula = certas;
        minuscula.last() = minuscula.last().toLower();
        const ChecagemCabecalho r = fChecaCabecalho(c.fase, minuscula);
        EXPECT_FALSE(r.ok);
        // The list holds the header that was expected, not the one found in the sheet:
        // status_funcionario in phase 4 is reported as STATUS_FUNCIONARIO.
        EXPECT_EQ(r.faltando, QStringList{certas.last()});
        // The introduction ends in a carriage return and the header names follow it directly, so
        // the expected text must keep that control character.
        EXPECT_EQ(r.sMsgColunas,
                  QStringLiteral("As seguintes colunas não foram encontradas no conjunto de dados: \r") + certas.last());
    }
    // Phases do not take each other's ranges.
    EXPECT_FALSE(fChecaCabecalho(2, fColunasFase(1).mid(0, 2)).ok);
}

TEST(UploadCabecalho, PhaseFourNamesTheBondColumnWithAccents)
{
    // Columns are pinned by position because the check depends on the order of the list, and
    // inserting a header in the middle would shift the ones after it.
    const QStringList c = fColunasFase(fuFuncionarios);
    EXPECT_EQ(c.at(0), "NOME_FUNCIONARIO");
    EXPECT_EQ(c.at(4), "CPF_FUNCIONARIO");
    EXPECT_EQ(c.at(5), "NIT(PIS/PASEP)_FUNCIONARIO");
    EXPECT_EQ(c.at(9), QStringLiteral("Nº_CTPS_FUNCIONARIO"));
    // The header a sheet must carry is spelled without accents; the accented spelling appears in
    // the list of missing columns further down.
    EXPECT_EQ(c.at(34), "VINCULO_EMPREGATICIO");
    EXPECT_EQ(c.at(39), "STATUS_FUNCIONARIO");

    QStringList errada = c;
    // Two headers are replaced while the count stays at 40, so the check gets past the count and
    // reaches the comparison of names.
    errada[1] = "NASCIMENTO";
    errada[34] = "VINCULO";
    const ChecagemCabecalho r = fChecaCabecalho(fuFuncionarios, errada);
    // Missing headers come out in column order, position 1 before position 34, and the second one
    // is shown with its accents.
    EXPECT_EQ(r.faltando, (QStringList{"DATA_NASCIMENTO_FUNCIONARIO", QStringLiteral("VÍNCULO_EMPREGATÍCIO")}));
    // Names are separated from each other by a line feed, unlike the carriage return that closes
    // the introduction.
    EXPECT_TRUE(r.sMsgColunas.endsWith(QStringLiteral("DATA_NASCIMENTO_FUNCIONARIO\nVÍNCULO_EMPREGATÍCIO")));
}

TEST(UploadLotacoes, RowsTable)
{
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* tipo;
        const char* s1060;
        bool revalida;
        // Three outcomes are possible: accepted, rejected with a list of faults, or dropped as a
        // repeat.
        LinhaValidada::Resultado resultado;
        const char* erro;
    };
    // A code of 0 counts as empty, as the second row shows. Faults are listed as code, name, type,
    // S1060, and here the list has no final separator even on first validation. Type 4 is a number
    // but is refused, while 1 passes and 2 raises no fault of its own.
    const Caso casos[] = {
        {"Escritório", "ADM", "1", "5", false, LinhaValidada::Aceita, ""},
        {"", "0", "", "", false, LinhaValidada::Rejeitada,
         "Código Ambiente, Nome Ambiente, Tipo Estabelecimeno, S1060"},
        {"Pátio", "PAT", "4", "1", false, LinhaValidada::Rejeitada, "Tipo Estabelecimeno"},
        {"Pátio", "PAT", "dois", "1", false, LinhaValidada::Rejeitada, "Tipo Estabelecimeno"},
        // A non-number where a whole number is due is a fault of the row.
        {"Pátio", "PAT", "2", "x1", false, LinhaValidada::Rejeitada, "S1060"},
        // On revalidation an empty S1060 is no fault.
        {"Pátio", "PAT", "2", "", true, LinhaValidada::Aceita, ""},
        // A code already accepted in the run is dropped, faults or not.
        {"Outro", "DUP", "3", "1", false, LinhaValidada::Descartada, ""},
        {"", "DUP", "", "", false, LinhaValidada::Descartada, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // A fresh context per case keeps the rows independent, so PAT can appear repeatedly.
        // Repeats are recognised through the seeded code alone.
        ContextoUpload ctx;
        ctx.bRevalida = c.revalida;
        ctx.iID_Local = 7;
        ctx.Aceitas = {"DUP"};
        const LinhaValidada r = fValidaLotacao({{"AMBIENTE_DE_TRABALHO", QString::fromUtf8(c.nome)},
                                                {"CODIGO_AMBIENTE", c.codigo},
                                                {"TIPO_ESTABELECIMENTO", c.tipo},
                                                {"S1060", c.s1060}},
                                               ctx);
        EXPECT_EQ(r.resultado, c.resultado);
        // The fault text of a dropped row is left unchecked, so the table makes no promise about
        // it.
        if (c.resultado != LinhaValidada::Descartada) {
            EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        }
        if (c.resultado == LinhaValidada::Aceita) {
            // The establishment does not come from the sheet: the 7 set in the context has to be
            // carried into the values of an accepted row.
            EXPECT_EQ(r.valores.value("ID_Estabelecimento").toInt(), 7);
            EXPECT_EQ(r.valores.value("codAmb").toString(), c.codigo);
        }
    }
}

TEST(UploadCargos, RowsTable)
{
    struct Caso {
        const char* codigo;
        const char* descricao;
        bool revalida;
        LinhaValidada::Resultado resultado;
        const char* erro;
    };
    // AUX01 is accepted twice because the cases share no state. The DUP row has an empty
    // description yet is dropped, not rejected, so the repeat check takes precedence over the
    // faults.
    const Caso casos[] = {
        {"AUX01", "Auxiliar", false, LinhaValidada::Aceita, ""},
        // First validation keeps the final ", "; revalidation drops it.
        {"", "", false, LinhaValidada::Rejeitada, "Código Cargo, Descrição, "},
        {"", "", true, LinhaValidada::Rejeitada, "Código Cargo, Descrição"},
        {"0", "Auxiliar", false, LinhaValidada::Rejeitada, "Código Cargo, "},
        {"AUX01", "Outro", false, LinhaValidada::Aceita, ""},
        {"DUP", "", false, LinhaValidada::Descartada, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ContextoUpload ctx;
        ctx.bRevalida = c.revalida;
        ctx.Aceitas = {"DUP"};
        // The same pair of empty cells is judged under both values of bRevalida, which shows that
        // the flag changes the ending of the text and not the faults found.
        const LinhaValidada r =
            fValidaCargo({{"CODIGO_CARGO", c.codigo}, {"DESCRICAO_CARGO", QString::fromUtf8(c.descricao)}}, ctx);
        EXPECT_EQ(r.resultado, c.resultado);
        if (c.resultado != LinhaValidada::Descartada) {
            EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        }
    }
}

TEST(UploadEstrutura, PairsTable)
{
    // The lookup is passed in as a function, so the rule runs without a database. It gives four
    // answers: a thrown error, a full pair, an environment without its job, and nothing at all.
    auto busca = [](const QString& amb, const QString& cargo) -> std::optional<EstruturaCadastrada> {
        // A failing lookup must not stop the upload. The row is rejected with the text that names
        // both codes, the same one an empty code gives, and not with the text for unregistered
        // codes.
        if (amb == "ERRO")
            throw std::runtime_error("falha");
        if (amb == "ADM" && cargo == "AUX01")
            return EstruturaCadastrada{11, "Administração", 22, "Auxiliar"};
        // A job id of 0 means the environment exists but the job was not found. ADM with NAO must
        // therefore be rejected just like XYZ, for which the lookup returns nothing.
        if (amb == "ADM")
            return EstruturaCadastrada{11, "Administração", 0, ""};
        return std::nullopt;
    };
    struct Caso {
        const char* amb;
        const char* cargo;
        const char* cbo;
        LinhaValidada::Resultado resultado;
        const char* erro;
    };
    const Caso casos[] = {
        {"ADM", "AUX01", "4110-05", LinhaValidada::Aceita, ""},
        {"ADM", "NAO", "", LinhaValidada::Rejeitada, "Codigo do Ambiente ou Codigo do Cargo não cadastrado"},
        {"XYZ", "AUX01", "", LinhaValidada::Rejeitada, "Codigo do Ambiente ou Codigo do Cargo não cadastrado"},
        {"ADM", "", "", LinhaValidada::Rejeitada, "Codigo do Ambiente, Codigo do Cargo"},
        {"ERRO", "AUX01", "", LinhaValidada::Rejeitada, "Codigo do Ambiente, Codigo do Cargo"},
        {"DUP", "X", "", LinhaValidada::Descartada, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.amb);
        ContextoUpload ctx;
        // The accepted key is made from both codes. The lookup knows nothing of DUP and X, so
        // reaching it would lead to a rejection; the expected drop shows that the repeat check
        // decides first.
        ctx.Aceitas = {fChaveEstrutura("DUP", "X")};
        const LinhaValidada r =
            fValidaEstrutura({{"CODIGO_AMBIENTE", c.amb}, {"CARGO_CODIGO", c.cargo}, {"CBO_CARGO", c.cbo}}, ctx, busca);
        EXPECT_EQ(r.resultado, c.resultado);
        if (c.resultado != LinhaValidada::Descartada) {
            EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        }
    }
    // One accepted pair is run again outside the table to look at the values it yields, which the
    // loop does not examine.
    ContextoUpload ctx;
    const LinhaValidada r = fValidaEstrutura(
        {{"CODIGO_AMBIENTE", "ADM"}, {"CARGO_CODIGO", "AUX01"}, {"CBO_CARGO", "4110-05"}}, ctx, busca);
    // Ids 11 and 22 are the ones the lookup returned, since the sheet itself supplies just the
    // codes.
    EXPECT_EQ(r.valores.value("ID_Lotacao").toInt(), 11);
    EXPECT_EQ(r.valores.value("ID_Cargo").toInt(), 22);
    // The hyphen is taken out before storing: 4110-05 becomes 411005.
    EXPECT_EQ(r.valores.value("Cod_CBO").toString(), "411005");
    // The key built from the accepted values must equal the key built from the two codes. If they
    // differed, a caller that records the former would not recognise the same pair further down
    // the sheet.
    EXPECT_EQ(fChaveAceita(fuEstrutura, r.valores), fChaveEstrutura("ADM", "AUX01"));
}

TEST(UploadFuncionarios, FaultsTable)
{
    struct Caso {
        const char* nome;
        // Cells to overwrite in the good row, as header and value. An empty list leaves the row as
        // it is, which is the passing case.
        QList<std::pair<const char*, const char*>> celulas;
        bool cpfObrig;
        bool esocial;
        const char* erro; // first validation: the final ", " stays; the column keeps 80 characters
    };
    // Where a row has several faults, their order is part of the expectation. A short CPF is
    // padded on the left, so 123 becomes 00000000123 and fails its check digits. A missing value
    // and an invalid one give different texts, for example "CPF, " against "CPF inválido, ".
    const QList<Caso> casos = {
        {"passes", {}, true, true, ""},
        {"same CPF accepted before", {{"CPF_FUNCIONARIO", "111.444.777-35"}}, true, true, "Duplicidade, "},
        {"three-digit CPF padded then refused", {{"CPF_FUNCIONARIO", "123"}}, true, true, "CPF inválido, "},
        {"CPF of zeros is the row's fault", {{"CPF_FUNCIONARIO", "0"}}, true, true, "CPF inválido, "},
        // One digit repeated passes the check digits but is nobody's CPF.
        {"placeholder CPF 111.111.111-11", {{"CPF_FUNCIONARIO", "111.111.111-11"}}, true, true, "CPF inválido, "},
        {"placeholder CPF 99999999999", {{"CPF_FUNCIONARIO", "99999999999"}}, true, true, "CPF inválido, "},
        // A number cell drops the leading zero of 012.345.678-90; padded on
        // the right it would read 12345678900, which fails.
        {"CPF that lost its leading zero", {{"CPF_FUNCIONARIO", "1234567890"}}, true, true, ""},
        {"CEP too short to be one", {{"CEP_FUNCIONARIO", "13101"}}, true, true, "CEP inválido, "},
        {"CEP too long to be one", {{"CEP_FUNCIONARIO", "013101000"}}, true, true, "CEP inválido, "},
        {"empty CPF with the rule on", {{"CPF_FUNCIONARIO", ""}}, true, true, "CPF, "},
        {"empty CPF with the rule off", {{"CPF_FUNCIONARIO", ""}}, false, true, ""},
        {"registration and NIT required", {{"MATRICULA_FUNCIONARIO", ""}, {"NIT(PIS/PASEP)_FUNCIONARIO", ""}},
         true, true, "Matrícula, NIT (PIS/PASEP), "},
        {"eSocial off: not required", {{"MATRICULA_FUNCIONARIO", ""}, {"NIT(PIS/PASEP)_FUNCIONARIO", ""}},
         true, false, ""},
        {"dates missing", {{"DATA_NASCIMENTO_FUNCIONARIO", ""}, {"DATA_ADMISSAO_FUNCIONARIO", ""}}, true, true,
         "Data Nascimento, Data Admissão, "},
        {"dates not dates", {{"DATA_NASCIMENTO_FUNCIONARIO", "31/02/1990"}, {"DATA_ADMISSAO_FUNCIONARIO", "ontem"}},
         true, true, "Data Nascimento inválida, Data Admissão inválida, "},
        {"birth and admission on the same day", {{"DATA_ADMISSAO_FUNCIONARIO", "10/05/1990"}}, true, true, ""},
        {"admission one day before birth", {{"DATA_ADMISSAO_FUNCIONARIO", "09/05/1990"}}, true, true,
         "Data Nascimento é maior que a Data Admissão, "},
        {"codes empty or zero", {{"CODIGO_AMBIENTE", "0"}, {"CODIGO_CARGO", ""}}, true, true,
         "Código Ambiente, Código Cargo, "},
        {"name and sex empty", {{"NOME_FUNCIONARIO", ""}, {"SEXO_FUNCIONARIO", ""}}, true, true,
         "Nome Funcionário, Sexo, "},
        {"S2240 not a number", {{"S2240", "1a"}}, true, true, "S2240, "},
        {"RIC and CNH not numbers", {{"Nº_RIC_FUNCIONARIO", "12A"}, {"Nº_CNH_FUNCIONARIO", "X"}}, true, true,
         "RIC, CNH, "},
        {"issue dates not dates",
         {{"Nº_CTPS_FUNCIONARIO", "123"}, {"DATA_EXPEDICAO_CTPS_FUNCIONARIO", "x"},
          {"Nº_RG_FUNCIONARIO", "55"}, {"DATA_EXPEDICAO_RG_FUNCIONARIO", "x"},
          {"Nº_RIC_FUNCIONARIO", "9"}, {"DATA_EXPEDICAO_RIC_FUNCIONARIO", "x"},
          {"Nº_CNH_FUNCIONARIO", "8"}, {"DATA_EXPEDICAO_CNH_FUNCIONARIO", "x"}, {"DATA_VALIDADE_CNH_FUNCIONARIO", "x"}},
         true, true,
         "Cpts Data Expedição inválida, Rg Data Expedição inválida, RIC Data Expedicão inválida, "
         "CNH Data Expedição inválida, CNH Data Validade inválida, "},
        {"an empty card number skips its details", {{"DATA_EXPEDICAO_CTPS_FUNCIONARIO", "x"}}, true, true, ""},
        {"bond 1 without category", {{"VINCULO_EMPREGATICIO", "1"}}, true, true, "Codigo Catergoria, "},
        {"bond 0 with category", {{"COD_CATEGORIA", "101"}}, true, true, "Vínculo empregatício, "},
        {"bond 1 with a category that is no number", {{"VINCULO_EMPREGATICIO", "1"}, {"COD_CATEGORIA", "1O1"}},
         true, true, "Codigo Catergoria, "},
        {"bond 1 with category", {{"VINCULO_EMPREGATICIO", "1"}, {"COD_CATEGORIA", "101"}}, true, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starting from the good row means that the faults reported come from the overwritten
        // cells and from the switches of the case.
        LinhaPlanilha L = funcionarioBom();
        for (const auto& [cab, valor] : c.celulas)
            L[QString::fromUtf8(cab)] = QString::fromUtf8(valor);
        ContextoUpload ctx;
        ctx.bCPFObrig = c.cpfObrig;
        ctx.bESocial = c.esocial;
        // The seeded key is digits only, while the duplicate case types 111.444.777-35, so the
        // cell has to be stripped of punctuation before the keys are compared.
        ctx.Aceitas = {"11144477735"};
        const LinhaValidada r = fValidaFuncionario(L, ctx);
        // Both sides are held to 80 characters. This matters for the issue-dates case: its first
        // two faults take 58 characters, so the comparison ends inside the third, at "RIC Data
        // Expedicão inv".
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro).left(80));
        // The first character of an empty literal is the terminator, so a case without an expected
        // fault demands acceptance and one with a text demands rejection.
        EXPECT_EQ(r.resultado, *c.erro ? LinhaValidada::Rejeitada : LinhaValidada::Aceita);
    }
}

TEST(UploadFuncionarios, CodedValuesTable)
{
    struct Caso {
        const char* cabecalho;
        const char* valor;
        const char* coluna;
        QVariant esperado; // invalid: the column stays empty
    };
    // Unknown input is handled differently by column: an unknown sex leaves the column out, an
    // unknown marital status becomes 0, an empty or zero nationality becomes 105, and a GFIP that
    // is empty or 999 becomes 99. Digits are picked out of mixed text, so F-0042 gives 42 and 10-5
    // gives 105.
    const Caso casos[] = {
        {"SEXO_FUNCIONARIO", "f", "Sexo", 1},
        {"SEXO_FUNCIONARIO", "Masculino", "Sexo", 0},
        {"SEXO_FUNCIONARIO", "X", "Sexo", QVariant()},
        {"SEXO_FUNCIONARIO", "1", "Sexo", 1},
        {"SEXO_FUNCIONARIO", "0", "Sexo", 0},
        {"SEXO_FUNCIONARIO", "FEMININO", "Sexo", 1},
        // Not a code and not one of its words: empty, never male by the first letter.
        {"SEXO_FUNCIONARIO", "Mulher", "Sexo", QVariant()},
        {"SEXO_FUNCIONARIO", "2", "Sexo", QVariant()},
        {"SEXO_FUNCIONARIO", "H", "Sexo", QVariant()},
        {"SEXO_FUNCIONARIO", "Fem.", "Sexo", QVariant()},
        {"CATEGORIA_CNH_FUNCIONARIO", "a,b", "CategoriaCNH", 3},
        {"CATEGORIA_CNH_FUNCIONARIO", "AB", "CategoriaCNH", 0},
        {"CATEGORIA_CNH_FUNCIONARIO", "8", "CategoriaCNH", 6},
        {"ESTADO_CIVIL_FUNCIONARIO", "Viúvo", "Est_Civil", 3},
        {"ESTADO_CIVIL_FUNCIONARIO", "noivo", "Est_Civil", 0},
        {"ESTADO_CIVIL_FUNCIONARIO", "CASADA", "Est_Civil", 2},
        {"ESTADO_CIVIL_FUNCIONARIO", "Solteira", "Est_Civil", 1},
        {"ESTADO_CIVIL_FUNCIONARIO", "VIÚVA", "Est_Civil", 3},
        {"ESTADO_CIVIL_FUNCIONARIO", "casado(a)", "Est_Civil", 2},
        {"ESTADO_CIVIL_FUNCIONARIO", "Divorciada", "Est_Civil", 5},
        {"ESTADO_CIVIL_FUNCIONARIO", "SEPARADO/A", "Est_Civil", 4},
        {"ESTADO_CIVIL_FUNCIONARIO", "UNIÃO ESTÁVEL", "Est_Civil", 6},
        {"STATUS_FUNCIONARIO", "Inativo", "Status", 1},
        {"STATUS_FUNCIONARIO", "demitido", "Status", 1},
        {"STATUS_FUNCIONARIO", "Ativo", "Status", 0},
        {"NACIONALIDADE_FUNCIONARIO", "", "Cod_Pais", 105},
        {"NACIONALIDADE_FUNCIONARIO", "0", "Cod_Pais", 105},
        {"NACIONALIDADE_FUNCIONARIO", "10-5", "Cod_Pais", 105},
        {"NACIONALIDADE_FUNCIONARIO", "23", "Cod_Pais", 23},
        {"GFIP_FUNCIONARIO", "", "GFIP", 99},
        {"GFIP_FUNCIONARIO", "05", "GFIP", 5},
        {"GFIP_FUNCIONARIO", "999", "GFIP", 99},
        {"VINCULO_EMPREGATICIO", "2", "Vinculo", 0},
        {"CODIGO_FUNCIONARIO", "F-0042", "Cod_Funcionario", 42},
        {"TELEFONE_FUNCIONARIO", "(11) 98765-4321", "Fone", "11987654321"},
        {"CPF_FUNCIONARIO", "5299822472-5", "CPF", "52998224725"},
        {"CPF_FUNCIONARIO", "1234567890", "CPF", "01234567890"},
        // A CEP typed as a number lost its leading zero.
        {"CEP_FUNCIONARIO", "1310100", "Cep", "01310100"},
        {"CEP_FUNCIONARIO", "01310-100", "Cep", "01310100"},
    };
    for (const Caso& c : casos) {
        // The header is joined with the value in the trace because many cases share a header, and
        // the value tells them apart in a failure.
        SCOPED_TRACE(std::string(c.cabecalho) + " " + c.valor);
        LinhaPlanilha L = funcionarioBom();
        L[QString::fromUtf8(c.cabecalho)] = QString::fromUtf8(c.valor);
        const LinhaValidada r = fValidaFuncionario(L, cpfObrigatorio());
        // Acceptance is required throughout: an unrecognised code in these columns is not a fault
        // of the row.
        EXPECT_EQ(r.resultado, LinhaValidada::Aceita) << r.erro.toStdString();
        const QString coluna = QString::fromUtf8(c.coluna);
        // Comparing as text keeps leading zeros significant, so 01310100 does not match 1310100.
        // For an unknown value the column must be absent; reading it as a number would give 0,
        // which is also the code for Masculino.
        if (c.esperado.isValid())
            EXPECT_EQ(r.valores.value(coluna).toString(), c.esperado.toString());
        else
            EXPECT_FALSE(r.valores.contains(coluna));
    }
}

TEST(UploadFuncionarios, DisabilityKindIsReadOnlyWithADisability)
{
    LinhaPlanilha L = funcionarioBom();
    L["TIPO_PCD_FUNCIONARIO"] = "Visual";
    // The kind is filled in but no disability is declared, so it must not count. Reading as a
    // number accepts both a stored 0 and an absent column.
    EXPECT_EQ(fValidaFuncionario(L, cpfObrigatorio()).valores.value("Enq_Deficiencia").toInt(), 0);
    // With BR in this cell the disability flag becomes 1, and the same Visual that was ignored
    // before is now read as kind 2.
    L["DEFICIENTE_FUNCIONARIO"] = "BR";
    const LinhaValidada r = fValidaFuncionario(L, cpfObrigatorio());
    EXPECT_EQ(r.valores.value("Deficiencia").toInt(), 1);
    EXPECT_EQ(r.valores.value("Enq_Deficiencia").toInt(), 2);
}

TEST(UploadFuncionarios, RowsWithoutCPFAreNotDuplicatesWhenTheRuleIsOff)
{
    ContextoUpload ctx;
    ctx.bCPFObrig = false;
    // An earlier accepted row without a CPF leaves an empty key in this set. If empty keys were
    // compared like real ones, the second such row would be refused as a duplicate.
    ctx.Aceitas = {QString()};
    LinhaPlanilha L = funcionarioBom();
    L["CPF_FUNCIONARIO"] = "";
    const LinhaValidada r = fValidaFuncionario(L, ctx);
    EXPECT_EQ(r.resultado, LinhaValidada::Aceita);
    // The key of this row is empty as well, which confirms that it would have matched the seeded
    // one.
    EXPECT_EQ(fChaveAceita(fuFuncionarios, r.valores), QString());
}

// A rejected row carries its values by dataset column; revalidation reads them
// back through the header map and, corrected, the row passes.
TEST(UploadFuncionarios, RevalidationOfACorrectedRow)
{
    LinhaPlanilha L = funcionarioBom();
    // The first nine digits are those of the good CPF, but the check digits are 00 where 25 is
    // due, so this is the single fault of the row.
    L["CPF_FUNCIONARIO"] = "52998224700";
    L["S2240"] = "3";
    L["SEXO_FUNCIONARIO"] = "Feminino";
    const LinhaValidada primeira = fValidaFuncionario(L, cpfObrigatorio());
    ASSERT_EQ(primeira.resultado, LinhaValidada::Rejeitada);
    EXPECT_EQ(primeira.erro, QStringLiteral("CPF inválido, "));

    // The rejected row as the dataset keeps it, the CPF corrected by the user.
    QVariantMap rejeitada = primeira.valores;
    rejeitada["CPF"] = "52998224725";
    // The map must cover the 40 headers of phase 4. A header left out would not be copied back,
    // and its value would be lost on revalidation.
    ASSERT_EQ(fColunasRevalidacao(fuFuncionarios).size(), 40);
    LinhaPlanilha R = linhaRejeitada(rejeitada);
    ContextoUpload ctx = cpfObrigatorio();
    // The switch is set after copying the context, so the CPF and eSocial rules stay the same as
    // in the first pass.
    ctx.bRevalida = true;
    const LinhaValidada segunda = fValidaFuncionario(R, ctx);
    EXPECT_EQ(segunda.resultado, LinhaValidada::Aceita) << segunda.erro.toStdString();
    // Feminino was stored as 1 and comes back as the text 1, so the rule must accept its own codes
    // as input. Otherwise the column would be lost in the second pass.
    EXPECT_EQ(segunda.valores.value("Sexo").toInt(), 1);
    EXPECT_EQ(segunda.valores.value("S2240").toInt(), 3);
    // The date has made the full round trip: cell text to QDate, back to 10/05/1990, and to QDate
    // again, with day and month in their places.
    EXPECT_EQ(segunda.valores.value("Dta_Nascimento").toDate(), QDate(1990, 5, 10));

    // Still faulty on revalidation: the final ", " goes.
    R["NOME_FUNCIONARIO"] = "";
    EXPECT_EQ(fValidaFuncionario(R, ctx).erro, QStringLiteral("Nome Funcionário"));
}

TEST(UploadFuncionarios, LongFaultListIsCutToTheColumn)
{
    // The headers other than the CPF are absent here, not just blank, and the rule must treat them
    // as empty cells without failing.
    LinhaPlanilha L;
    L["CPF_FUNCIONARIO"] = "1";
    ContextoUpload ctx = cpfObrigatorio();
    const LinhaValidada r = fValidaFuncionario(L, ctx);
    EXPECT_EQ(r.resultado, LinhaValidada::Rejeitada);
    // The exact size shows that the list really ran over and was cut; a shorter list would make
    // this test pointless.
    EXPECT_EQ(r.erro.size(), 80);
    // The start of the text fixes the order of the first faults and shows that the cut takes the
    // end of the list. These 49 characters leave 31 more whose content is not checked.
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("CPF inválido, Nome Funcionário, Data Nascimento, ")));
}

// A refused value keeps what the cell held: the rejected row shows it, and a
// revalidation without retyping refuses the row again instead of accepting
// it with the field empty (and the work card's details with it).
TEST(UploadFuncionarios, ARefusedCellIsKeptAndRefusedAgainOnRevalidation)
{
    LinhaPlanilha L = funcionarioBom();
    // Fifteen digits are too many for this number, while the seven digits used in the correction
    // below are accepted.
    L["Nº_CTPS_FUNCIONARIO"] = "123456789012345";
    L["SERIE_CTPS_FUNCIONARIO"] = "0012";
    L["UF_CTPS_FUNCIONARIO"] = "SP";
    L["DATA_EXPEDICAO_CTPS_FUNCIONARIO"] = "01/02/2010";
    // The number has to be present, because an empty card number makes the rule skip the dates
    // that belong to it.
    L["Nº_RG_FUNCIONARIO"] = "55";
    // There is no month 13, so this cannot be turned into a date and has to survive as text.
    L["DATA_EXPEDICAO_RG_FUNCIONARIO"] = "31/13/2010";
    L["CEP_FUNCIONARIO"] = "123";
    L["DATA_ADMISSAO_FUNCIONARIO"] = "ontem";
    const LinhaValidada primeira = fValidaFuncionario(L, cpfObrigatorio());
    ASSERT_EQ(primeira.resultado, LinhaValidada::Rejeitada);
    // The faults follow the order of the rule's checks, not the order in which the cells were set
    // here. The text is 72 characters long, so the limit of 80 does not cut it.
    EXPECT_EQ(primeira.erro, QStringLiteral("Data Admissão inválida, Cpts, Rg Data Expedição inválida, CEP inválido, "));
    const QVariantMap& V = primeira.valores;
    EXPECT_EQ(V.value("Nro_CTPS").toString(), "123456789012345");
    EXPECT_EQ(V.value("Serie_CTPS").toString(), "0012");
    // A good date is kept as a date even though the card number beside it was refused, while the
    // refused dates below stay as text. A date column of a rejected row can hold either type,
    // which is why linhaRejeitada looks at the type.
    EXPECT_EQ(V.value("Dta_ExpedicaoCTPS").toDate(), QDate(2010, 2, 1));
    EXPECT_EQ(V.value("Dta_ExpedicaoRG").toString(), "31/13/2010");
    EXPECT_EQ(V.value("Dta_Admissao").toString(), "ontem");
    EXPECT_EQ(V.value("Cep").toString(), "123");

    // Revalidated as the rejected row holds it: the same faults.
    LinhaPlanilha R = linhaRejeitada(V);
    ContextoUpload ctx = cpfObrigatorio();
    ctx.bRevalida = true;
    // The bad cells come back as they were typed, so the four faults repeat in the same order, now
    // without the final separator.
    EXPECT_EQ(fValidaFuncionario(R, ctx).erro,
              QStringLiteral("Data Admissão inválida, Cpts, Rg Data Expedição inválida, CEP inválido"));
    // Corrected, it passes with the work card's details.
    R["Nº_CTPS_FUNCIONARIO"] = "1234567";
    // The four refused cells are corrected and nothing else is retyped, so the remaining values
    // must come from the rejected row.
    R["DATA_EXPEDICAO_RG_FUNCIONARIO"] = "31/12/2010";
    R["CEP_FUNCIONARIO"] = "01310100";
    R["DATA_ADMISSAO_FUNCIONARIO"] = "01/02/2015";
    const LinhaValidada segunda = fValidaFuncionario(R, ctx);
    ASSERT_EQ(segunda.resultado, LinhaValidada::Aceita) << segunda.erro.toStdString();
    // Series, state and issue date were not retyped. They pass because the first validation stored
    // them despite the refused number, and the series keeps its leading zeros as text.
    EXPECT_EQ(segunda.valores.value("Serie_CTPS").toString(), "0012");
    EXPECT_EQ(segunda.valores.value("UF_CTPS").toString(), "SP");
    EXPECT_EQ(segunda.valores.value("Dta_ExpedicaoCTPS").toDate(), QDate(2010, 2, 1));
}
