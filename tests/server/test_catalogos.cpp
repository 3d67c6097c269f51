// The base and legal catalogues: their rules as tables of cases, the load of
// the official tables checked against the files row by row, the searches
// without case or accents on their indexes, and the providers and methods of
// VemoServer (CID-10 refusing every change, the CBO family, the NTEP
// intervals, the CIPA sizing, the legal frameworks' rules).

#include "core/LoginTestSupport.h"
#include "server/methods/PesquisaModulos.h"
#include "server/catalogos/RegrasCatalogos.h"
#include "support/TestServer.h"

#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::server;
using namespace vemo::test;
using remote::Value;

namespace {

// --- Rules --------------------------------------------------------------------------------------

TEST(RegrasCatalogos, FamiliaDoCBO)
{
    // The cases fix how the family is taken from a code: punctuation is dropped, then the first
    // four digits are kept as text. So "7243-15" becomes 724315 and then 7243, and "0101-05" keeps
    // its leading zero. A code shorter than four digits comes back whole, and one without digits
    // gives "-1", not an empty text.
    const struct {
        const char* codigo;
        const char* familia;
    } casos[] = {
        {"724315", "7243"},
        {"7243-15", "7243"},
        {"0101-05", "0101"},
        {"72", "72"},
        {"", "-1"},
        {" - ", "-1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(fCodFamiliaCBO(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.familia));
    }
}

TEST(RegrasCatalogos, IntervalosNtepPorCapitulo)
{
    // QString compares null and empty as equal, so this only requires that an empty list prints
    // nothing, not even the full stop that closes a filled one.
    EXPECT_EQ(fJuntaIntervalos({}), QString());
    EXPECT_EQ(fJuntaIntervalos({"J60 - J65"}), QStringLiteral("J60 - J65."));
    EXPECT_EQ(fJuntaIntervalos({"A15 - A19", "B20 - B24", "B90 - B94"}),
              QStringLiteral("A15 - A19, B20 - B24, B90 - B94."));

    // Each row holds an interval, the numeral of its chapter and the chapter's title, with the
    // rows of one chapter next to each other. Five rows must fold into three chapters in the same
    // order: the two of XIII become the single text "M40 - M54, M60 - M79.".
    const QList<NtepLinha> linhas = {
        {"A15 - A19", "I", "Capítulo I"},
        {"B20 - B24", "I", "Capítulo I"},
        {"J60 - J65", "X", "Capítulo X"},
        {"M40 - M54", "XIII", "Capítulo XIII"},
        {"M60 - M79", "XIII", "Capítulo XIII"},
    };
    const QList<NtepCapitulo> esperados = {
        {"I", "Capítulo I", "A15 - A19, B20 - B24."},
        {"X", "Capítulo X", "J60 - J65."},
        {"XIII", "Capítulo XIII", "M40 - M54, M60 - M79."},
    };
    EXPECT_EQ(fCapitulosNtep(linhas), esperados);
    EXPECT_TRUE(fCapitulosNtep({}).isEmpty());
}

TEST(RegrasCatalogos, DimensionamentoCIPANasFaixas)
{
    // No rows: thirteen bands and the line above them, all at 0.
    const QList<CipaFaixa> vazio = fDimensionamentoCIPA({});
    // The size is asserted, not just expected, because the lines below index the list directly and
    // a shorter one would be read out of range.
    ASSERT_EQ(vazio.size(), 14);
    EXPECT_EQ(vazio.first(), (CipaFaixa{"0 a 19", 0, 0}));
    EXPECT_EQ(vazio[12], (CipaFaixa{"5001 a 10000", 0, 0}));
    EXPECT_EQ(vazio.last(), (CipaFaixa{"Acima de 10.000 para cada grupo de 2.500 acrescentar", 0, 0}));

    // Row i fills band i; the thirteenth row also gives the line above.
    QList<CipaDimen> linhas;
    // Row i carries the counts i + 1 and 100 + i, so a shifted band shows at once: band 7 must
    // read 8 and 107, band 12 must read 13 and 112. The two columns for the line above are 9 in
    // the first twelve rows and 2 and 1 in the last, so a 9 in the result would mean they were
    // taken from the wrong row.
    for (int i = 0; i < 13; ++i)
        linhas.append(CipaDimen{i + 1, 100 + i, i == 12 ? 2 : 9, i == 12 ? 1 : 9});
    const QList<CipaFaixa> cheio = fDimensionamentoCIPA(linhas);
    ASSERT_EQ(cheio.size(), 14);
    EXPECT_EQ(cheio[0], (CipaFaixa{"0 a 19", 1, 100}));
    EXPECT_EQ(cheio[7], (CipaFaixa{"141 a 300", 8, 107}));
    EXPECT_EQ(cheio[12], (CipaFaixa{"5001 a 10000", 13, 112}));
    EXPECT_EQ(cheio[13], (CipaFaixa{fFaixaAcimaCIPA(), 2, 1}));

    // Fewer rows than bands: the rest stay at 0 and nothing is added above.
    const QList<CipaFaixa> parcial = fDimensionamentoCIPA({CipaDimen{1, 1, 5, 5}, CipaDimen{2, 2, 5, 5}});
    // Both rows carry 5 and 5 for the line above, yet the last entry must stay at 0 and 0: only a
    // thirteenth row may supply it. The result keeps its fourteen entries however few rows come
    // in.
    EXPECT_EQ(parcial[1], (CipaFaixa{"20 a 29", 2, 2}));
    EXPECT_EQ(parcial[2], (CipaFaixa{"30 a 50", 0, 0}));
    EXPECT_EQ(parcial[13], (CipaFaixa{fFaixaAcimaCIPA(), 0, 0}));
}

TEST(RegrasCatalogos, EnquadramentoLegalSoOUsuarioManutencaoCriaOuRecita)
{
    // The rule answers with the whole message when it refuses and with an empty text when it
    // accepts, so one comparison per case covers both outcomes.
    const QString recusa = fMsgCadastroBase();
    // For an ordinary user only a modification can pass, and only when the changed fields are
    // limited to the detail and the status. One other field in the list is enough to refuse it, as
    // the case with Detalhamento and ID_Orgao shows. The status is accepted here in lower case,
    // while the provider test further down sends "Status". User 0 gets no exemption.
    const struct {
        const char* nome;
        RowState estado;
        QStringList alterados;
        int usuario;
        bool recusado;
    } casos[] = {
        {"maintenance user creates", RowState::Inserted, {"ID_Orgao", "ID_Enquadramento"}, kIdUsuarioManutencao, false},
        {"maintenance user re-points", RowState::Modified, {"ID_Orgao"}, kIdUsuarioManutencao, false},
        {"maintenance user deletes", RowState::Deleted, {}, kIdUsuarioManutencao, false},
        {"other user creates", RowState::Inserted, {"Detalhamento"}, 11, true},
        {"other user deletes", RowState::Deleted, {}, 11, true},
        {"other user changes the detail and status", RowState::Modified, {"Detalhamento", "status"}, 11, false},
        {"other user changes the body", RowState::Modified, {"Detalhamento", "ID_Orgao"}, 11, true},
        {"other user changes a shown name", RowState::Modified, {"Dsc_Referencia"}, 11, true},
        {"no user logged in", RowState::Modified, {"ID_Referencia"}, 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(fRecusaEnqLegal(c.estado, c.alterados, c.usuario), c.recusado ? recusa : QString());
    }
}

// --- The load, against the files -------------------------------------------------------------------

// The records of a CSV file (RFC 4180, header first) by column name.
QList<QMap<QString, QString>> lerCsv(const QString& nome)
{
    // The data files are read from the Qt resources built into the program, so the result does not
    // depend on the working directory.
    QFile f(QStringLiteral(":/data/") + nome);
    // Throwing makes the calling test fail with the file's name. An empty result would instead be
    // compared with the table and give a misleading difference.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing data file " + nome.toStdString());
    const QString texto = QString::fromUtf8(f.readAll());
    QList<QStringList> registros;
    QStringList campos;
    QString campo;
    // The parser is a small state machine over single characters. While this flag is set, commas
    // and line feeds belong to the field; while it is clear, they end a field or a record.
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            // A doubled quote inside a quoted field stands for one quote, so "a, ""b""" between
            // outer quotes is read as a, "b". The bound is tested before looking ahead because the
            // quote may be the last character of the file. This test has to come before the one
            // for a single quote, which would otherwise end the field too early.
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo += u'"';
                // Skips the second quote of the pair, which would otherwise be read as the end of
                // the field.
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u',') {
            campos << campo;
            campo.clear();
        } else if (c == u'\n') {
            // A record is stored only when its line feed is reached, so the data files must end
            // with one. A carriage return is not treated apart and would stay in the last field,
            // so the files need plain line feeds.
            campos << campo;
            registros << campos;
            campos.clear();
            campo.clear();
        } else {
            campo += c;
        }
    }
    // Takes the header out of the list, so the loop below sees data records only. It needs at
    // least one record, because takeFirst may not be called on an empty list.
    const QStringList cabecalho = registros.takeFirst();
    QList<QMap<QString, QString>> out;
    for (const QStringList& r : registros) {
        QMap<QString, QString> m;
        // The header decides how many columns are read. The value() call gives an empty text for a
        // position the record does not have, so a short record yields empty columns and no access
        // out of range.
        for (qsizetype i = 0; i < cabecalho.size(); ++i)
            m[cabecalho[i]] = r.value(i);
        out << m;
    }
    return out;
}

QSqlDatabase banco()
{
    // QSqlDatabase is a handle, and its copies refer to the same connection. The people search
    // below depends on this: it opens a transaction on one copy, and the statements that linhas
    // runs through another must fall inside it.
    return vemo::testing::TestServer::shared().database();
}

// Runs any statement and returns its rows as text. A statement without a result set, such as an
// INSERT or SET, gives an empty list. NULL also becomes an empty text, so queries that must tell
// the two apart replace NULL in the SQL itself.
QList<QStringList> linhas(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(banco());
    // Without values the statement is executed directly. With values the flag starts false and
    // turns true only when both prepare and exec succeed, so a failure in either step reaches the
    // throw below.
    bool ok = valores.isEmpty();
    if (ok) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& v : valores)
            q.addBindValue(v);
        ok = q.exec();
    }
    // The message holds the statement followed by the database's error text. The test of the
    // states reads the refusal out of this exception, so the database's text has to stay in it.
    if (!ok)
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    QList<QStringList> out;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i)
            l << q.value(i).toString();
        out << l;
    }
    return out;
}

// Keeps only the first column of each row, which suits single-value queries, string lists and the
// lines of an EXPLAIN plan.
QStringList coluna(const QString& sql, const QVariantList& valores = {})
{
    QStringList out;
    for (const QStringList& l : linhas(sql, valores))
        out << l.value(0);
    return out;
}

TEST(CargaCatalogos, CadaLinhaDoArquivoEstaNaTabelaComOTextoPublicado)
{
    // Each file against its table: key -> values, both sides joined by "|".
    const struct {
        const char* arquivo;
        // The columns that identify a record, in the order in which the SQL joins them in its
        // first column. A group of CID-10, for instance, has no code of its own and is keyed by
        // its first and last category.
        QStringList chave;
        // The columns to compare, again in the order of the SQL. Changing the order on one side
        // only would make every row of that file differ.
        QStringList valores;
        // The query returns exactly two columns, key and joined values. In PostgreSQL a NULL
        // operand makes the whole || result NULL, hence the COALESCE around the columns that may
        // be empty. Countries are padded to three digits because the file writes them with leading
        // zeros: 13 has to be compared as "013". Where two files fill one table, or a table holds
        // further rows, a WHERE keeps only those that belong to the file.
        const char* sql;
    } casos[] = {
        {"cid10_capitulos.csv", {"romano"}, {"numero", "cat_inicio", "cat_fim", "descricao"},
         "SELECT CAP, NUMERO || '|' || CAT1 || '|' || CAT2 || '|' || DESCRICAO FROM CID10_CAP"},
        {"cid10_grupos.csv", {"cat_inicio", "cat_fim"}, {"descricao"},
         "SELECT CAT1 || '|' || CAT2, DESCRICAO FROM CID10_INTER"},
        {"cid10_subcategorias.csv", {"codigo"}, {"categoria", "descricao", "descricao_abrev", "classif"},
         "SELECT Cod_CID10, CAT || '|' || DESCR || '|' || DESCRABREV || '|' || COALESCE(CLASSIF, '') FROM CID10"},
        {"cbo2002_familias.csv", {"codigo"}, {"titulo"}, "SELECT Cod_Familia, Tit_Familia FROM CBO_Familia"},
        {"cbo2002_ocupacoes.csv", {"codigo"}, {"titulo"}, "SELECT Cod_CBO, Nom_Ocup FROM CBO_Ocupacoes"},
        {"cbo2002_sinonimos.csv", {"codigo_ocupacao", "titulo"}, {"titulo"},
         "SELECT Cod_CBO || '|' || Descricao, Descricao FROM Funcoes"},
        {"cnae23_classes.csv", {"classe_digitos"}, {"descricao"}, "SELECT Cod_CNAEClasse, Descricao FROM CNAE_Classes"},
        {"nr04_grau_risco_cnae.csv", {"classe_digitos"}, {"grau_risco"},
         "SELECT Cod_CNAEClasse, Grau_Risco FROM CNAE_Classes"},
        {"cnae23_subclasses.csv", {"subclasse_digitos"}, {"descricao"}, "SELECT Cod_CNAE, Descricao FROM CNAE"},
        {"ibge_municipios.csv", {"codigo_ibge"}, {"nome", "uf"}, "SELECT Cod_Municipio, Nome || '|' || UF FROM Municipios"},
        {"ibge_ufs.csv", {"sigla"}, {"codigo_uf", "nome", "regiao"}, "SELECT UF, Cod_UF || '|' || Nome || '|' || Regiao FROM UFs"},
        {"esocial_t06_paises.csv", {"codigo"}, {"nome", "data_criacao", "data_extincao"},
         "SELECT lpad(Cod_Pais::text, 3, '0'), Descricao || '|' || COALESCE(Dta_Criacao::text, '') || '|'"
         " || COALESCE(Dta_Extincao::text, '') FROM Paises"},
        {"esocial_t13_parte_corpo_atingida.csv", {"codigo"}, {"descricao"},
         "SELECT codParteAting, Descricao FROM ParteAtiginda"},
        {"esocial_t14_agente_causador_acidente.csv", {"codigo"}, {"descricao"},
         "SELECT codAgntCausador, Descricao FROM AgenteCausador WHERE tpAgenteCausador = 1"},
        {"esocial_t15_situacao_geradora.csv", {"codigo"}, {"descricao"},
         "SELECT codAgntCausador, Descricao FROM AgenteCausador WHERE tpAgenteCausador = 2"},
        {"esocial_t15_situacao_geradora.csv", {"codigo"}, {"descricao", "aplicacao"},
         "SELECT codSitGeradora, Descricao || '|' || COALESCE(Aplicacao, '') FROM SitGeradora"},
        {"esocial_t17_natureza_lesao.csv", {"codigo"}, {"descricao"}, "SELECT dscLesao, Descricao FROM NatLesao"},
        {"esocial_t18_motivos_afastamento.csv", {"codigo"}, {"descricao", "inicio", "termino", "cod_categ", "vigente"},
         "SELECT codMotAfast, Descricao || '|' || COALESCE(Dta_Inicio::text, '') || '|'"
         " || COALESCE(Dta_Termino::text, '') || '|' || Cod_Categ || '|' || Vigente FROM eSocial_MotAfast"},
        {"esocial_t20_tipos_logradouro.csv", {"codigo"}, {"descricao"}, "SELECT Tipo_End, Descricao FROM Tipos_Logradouro"},
        {"esocial_t24_agentes_nocivos.csv", {"codigo"}, {"codigo_sem_pontos", "grupo_sem_pontos", "descricao"},
         "SELECT codAgNoc, codFatRis || '|' || Grupo_FatRis || '|' || Descricao FROM Agentes_Nocivos"},
        {"esocial_t27_procedimentos_diagnosticos.csv", {"codigo"}, {"descricao"},
         "SELECT procRealizado, Descricao FROM Proc_Diagnosticos"},
        {"esocial_s2240_unmed.csv", {"codigo"}, {"descricao", "abreviatura"},
         "SELECT unMed::text, Descricao || '|' || COALESCE(Descricao_Abrev, '') FROM Uni_Medida WHERE ID_UniMedida <= 30"},
    };
    // Builds the file's side of the comparison in the same form as the SQL, with the values joined
    // by "|". A column name missing from the file gives an empty text, not an error.
    auto junta = [](const QMap<QString, QString>& r, const QStringList& nomes) {
        QStringList partes;
        for (const QString& n : nomes)
            partes << r.value(n);
        return partes.join(u'|');
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto arquivo = lerCsv(QString::fromLatin1(c.arquivo));
        QMap<QString, QString> esperado;
        for (const auto& r : arquivo)
            esperado.insert(junta(r, c.chave), junta(r, c.valores));
        const QList<QStringList> tabela = linhas(QString::fromLatin1(c.sql));
        QMap<QString, QString> lido;
        for (const QStringList& l : tabela)
            lido.insert(l.value(0), l.value(1));
        // The raw row counts are compared as well, because inserting a repeated key in a map
        // replaces the earlier entry. With the maps alone, a row loaded twice would go unnoticed.
        EXPECT_EQ(tabela.size(), arquivo.size());
        EXPECT_EQ(lido, esperado);
    }
}

TEST(CargaCatalogos, ValoresDerivadosDosArquivos)
{
    // The sex a CID-10 code is restricted to, as the calculated DscSexo reads it.
    const QMap<QString, QString> sexo = {{"", "5"}, {"F", "3"}, {"M", "1"}};
    QMap<QString, QString> esperado;
    // A mark in the file other than blank, F or M is turned into "?", so a value this test does
    // not know shows up as a difference and is not skipped.
    for (const auto& r : lerCsv(QStringLiteral("cid10_subcategorias.csv")))
        esperado.insert(r.value("codigo"), sexo.value(r.value("restr_sexo"), QStringLiteral("?")));
    QMap<QString, QString> lido;
    for (const QStringList& l : linhas(QStringLiteral("SELECT Cod_CID10, RESTRSEXO FROM CID10")))
        lido.insert(l[0], l[1]);
    EXPECT_EQ(lido, esperado);

    // Every activity takes the NR-4 degree of its class; RAT is unknown.
    EXPECT_EQ(coluna(QStringLiteral("SELECT count(*) FROM CNAE A JOIN CNAE_Classes C"
                                    " ON C.Cod_CNAEClasse = left(A.Cod_CNAE, 5) AND C.Grau_Risco = A.Grau_Risco")),
              QStringList{"1331"});
    // The two conditions share one count, so a single activity with a RAT or with another version
    // is enough to fail.
    EXPECT_EQ(coluna(QStringLiteral("SELECT count(*) FROM CNAE WHERE Pct_RAT IS NOT NULL OR Versao <> 23")),
              QStringList{"0"});

    // Shipped rows with their ids and counters: a new row never takes a shipped id.
    const struct {
        const char* campo;
        const char* sql;
    } contadores[] = {
        {"ID_CBO", "SELECT max(ID_CBO) FROM CBO_Ocupacoes"},
        {"ID_Funcao", "SELECT max(ID_Funcao) FROM Funcoes"},
        {"ID_CNAE", "SELECT max(ID_CNAE) FROM CNAE"},
        {"ID_ParteAtingida", "SELECT max(ID_ParteAtingida) FROM ParteAtiginda"},
        {"ID_AgenteCausador", "SELECT max(ID_AgenteCausador) FROM AgenteCausador"},
        {"ID_SitGeradora", "SELECT max(ID_SitGeradora) FROM SitGeradora"},
        {"ID_NatLesao", "SELECT max(ID_NatLesao) FROM NatLesao"},
        {"ID_MotAfast", "SELECT max(ID_MotAfast) FROM MotAfast"},
        {"ID_CIPAGrupo", "SELECT max(ID_CIPAGrupo) FROM CIPA_Grupos"},
        {"ID_Especialidade", "SELECT max(ID_Especialidade) FROM Especialidades"},
        {"ID_UniMedida", "SELECT max(ID_UniMedida) FROM Uni_Medida"},
    };
    for (const auto& c : contadores) {
        SCOPED_TRACE(c.campo);
        // Equality means that the counter holds the last id in use, not the next one. The
        // aggregate on the other side gives one row even for an empty table, so a counter that is
        // missing gives an empty list here and fails the comparison.
        EXPECT_EQ(coluna(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = ?"),
                         {QString::fromLatin1(c.campo)}),
                  coluna(QString::fromLatin1(c.sql)));
    }

    // Tables that no public file fills start empty.
    for (const char* tabela : {"CID10_CNAE", "CodAcidTrab", "Orgaos", "Enquadramentos", "Regulamentacoes",
                               "Referencias", "Enq_Legais"}) {
        // This has to run before the NTEP and legal framework tests further down, which fill
        // several of these tables in the same shared database and do not empty them again.
        SCOPED_TRACE(tabela);
        EXPECT_EQ(coluna(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(tabela))), QStringList{"0"});
    }
}

// A state outside the federation's units is refused wherever an address or a
// council registration keeps one, whoever writes it; a blank is no state.
TEST(CargaCatalogos, UmaUFForaDaListaERecusadaNosEnderecosENosConselhos)
{
    // One person id is the key in all three tables, so each UPDATE below has a row to act on. An
    // UPDATE that matched no row would succeed for a refused state too. ON CONFLICT lets the test
    // run again on a database that already holds the rows.
    linhas(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome) VALUES (978001, 'Pessoa UF') ON CONFLICT DO NOTHING"));
    linhas(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa) VALUES (978001) ON CONFLICT DO NOTHING"));
    linhas(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional) VALUES (978001) ON CONFLICT DO NOTHING"));
    const struct {
        // Both ways of writing are covered: the UPDATEs on the three tables and, in the last case,
        // an INSERT, whose new person must not be accepted with the state QQ. The comparison is
        // exact, since "sp" is refused where "SP" passes.
        const char* sql;
        const char* uf;
        bool aceita;
    } casos[] = {
        {"UPDATE Pessoas SET UF = ? WHERE ID_Pessoa = 978001", "SP", true},
        {"UPDATE Pessoas SET UF = ? WHERE ID_Pessoa = 978001", "XX", false},
        {"UPDATE Pessoas SET UF = ? WHERE ID_Pessoa = 978001", "sp", false},
        {"UPDATE Pessoas SET UF = ? WHERE ID_Pessoa = 978001", "  ", true},
        {"UPDATE Pess_Juridica SET UF = ? WHERE ID_Pessoa = 978001", "ZZ", false},
        {"UPDATE Pess_Juridica SET UF = ? WHERE ID_Pessoa = 978001", "TO", true},
        {"UPDATE Prof_Cfg SET UF_CRM = ? WHERE ID_Profissional = 978001", "RS", true},
        {"UPDATE Prof_Cfg SET UF_COREN = ? WHERE ID_Profissional = 978001", "R1", false},
        {"INSERT INTO Pessoas (ID_Pessoa, Nome, UF) VALUES (978002, 'Outra', ?)", "QQ", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sql) + " " + c.uf);
        QString erro;
        // The refusal is raised by the database and reaches the test as the exception of linhas.
        // An empty text after this block therefore means that the write was accepted.
        try {
            linhas(QString::fromLatin1(c.sql), {QString::fromLatin1(c.uf)});
        } catch (const std::runtime_error& e) {
            erro = QString::fromUtf8(e.what());
        }
        // The refusal is searched for inside the text, not compared with all of it, because the
        // exception starts with the SQL statement. The message must name the value that was sent,
        // as in A UF "XX".
        if (c.aceita)
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        else
            EXPECT_TRUE(erro.contains(QStringLiteral("A UF \"%1\" não é uma unidade da federação. Escolha a UF na lista.")
                                          .arg(QString::fromLatin1(c.uf))))
                << erro.toStdString();
    }
}

// The absence reasons: ids 1 and 2 in the system's wording, then every
// other code of Tabela 18 in code order with its published text; the codes
// no longer in force come disabled.
TEST(CargaCatalogos, MotivosDeAfastamentoDaTabela18)
{
    // Each entry joins id, code, description, tpMotAfast, tabeSocial and Status, in the order of
    // the query below. These two rows are written out because their wording and the second one's
    // tpMotAfast do not follow the pattern of the others.
    QStringList esperado = {"1|01|Acidente/Doença do trabalho|1|1|0",
                            "2|03|Acidente/Doença não relacionada ao trabalho|2|1|0"};
    // Starts at the last id used above. It is incremented before use, so the first code of the
    // file other than 01 and 03 gets id 3.
    int id = 2;
    for (const auto& r : lerCsv(QStringLiteral("esocial_t18_motivos_afastamento.csv"))) {
        // These two codes already have their rows with ids 1 and 2. They are skipped before the
        // increment so that they leave no gap in the sequence.
        if (r.value("codigo") == QLatin1String("01") || r.value("codigo") == QLatin1String("03"))
            continue;
        // A code marked S in the file must be stored with Status 0 and any other with 1. The three
        // texts are filled in by one arg() call, which replaces its markers in a single pass, so a
        // percent sign in a description cannot be taken for a marker.
        esperado << QStringLiteral("%1|%2|%3|1|1|%4")
                        .arg(++id)
                        .arg(r.value("codigo"), r.value("descricao"),
                             r.value("vigente") == QLatin1String("S") ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // Fixes the size of the expected list, the two rows above plus 39 from the file. Without it a
    // file read short and a table loaded short in the same way would still agree.
    EXPECT_EQ(esperado.size(), 41);
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_MotAfast || '|' || codMotAfast || '|' || Descricao || '|' || tpMotAfast"
                                    " || '|' || tabeSocial || '|' || Status FROM MotAfast ORDER BY ID_MotAfast")),
              esperado);
    // What the absence form lists: the active reasons.
    EXPECT_EQ(coluna(QStringLiteral("SELECT string_agg(codMotAfast, ',' ORDER BY codMotAfast) FROM MotAfast"
                                    " WHERE Status = 1")),
              QStringList{"08,14,23,26,28,30,33,37"});
}

// NR-5's CIPA sizing: one group per NR-4 degree, each band of the Quadro in
// its group (a blank cell 0 members), the addition above 10,000 on the last
// band, and every CNAE class in the group of its degree.
TEST(CargaCatalogos, DimensionamentoCIPAPorGrauDeRisco)
{
    EXPECT_EQ(coluna(QStringLiteral("SELECT Cod_CIPAGrupo || '|' || Descricao FROM CIPA_Grupos ORDER BY ID_CIPAGrupo")),
              (QStringList{"G01|Grau de risco 1 (NR-4)", "G02|Grau de risco 2 (NR-4)", "G03|Grau de risco 3 (NR-4)",
                           "G04|Grau de risco 4 (NR-4)"}));
    QMap<QString, QString> acima;
    // The key joins the degree with the staff number above which the addition applies. The loop
    // below looks it up with the upper limit of each band, so only a band that ends exactly at
    // that number finds an entry.
    for (const auto& r : lerCsv(QStringLiteral("nr05_acrescimo_acima_10000.csv")))
        acima.insert(r.value("grau_risco") + u'|' + r.value("acima_de"),
                     r.value("grupo_empregados") + u'|' + r.value("efetivos_por_grupo") + u'|'
                         + r.value("suplentes_por_grupo"));
    QStringList esperado;
    for (const auto& r : lerCsv(QStringLiteral("nr05_dimensionamento.csv"))) {
        // Turns a blank cell into "0", since the table stores a number where the published Quadro
        // leaves the cell empty.
        const auto numero = [&](const char* c) {
            return r.value(c).isEmpty() ? QStringLiteral("0") : r.value(c);
        };
        // The fallback "||" stands for three empty values: joined after the substitutes it gives
        // the same three bars as the empty COALESCE columns of the query. The records are appended
        // in file order, so the file must be sorted by degree and then by lower limit, as the
        // query sorts its rows.
        esperado << QStringList{QStringLiteral("G0") + r.value("grau_risco"), r.value("faixa_min"), r.value("faixa_max"),
                                numero("efetivos"), numero("suplentes"),
                                acima.value(r.value("grau_risco") + u'|' + r.value("faixa_max"), QStringLiteral("||"))}
                        .join(u'|');
    }
    // Four degrees with thirteen bands each.
    EXPECT_EQ(esperado.size(), 52);
    // concat_ws leaves out NULL arguments together with their separator, so the addition columns
    // are turned into empty texts to keep their places in the joined line.
    EXPECT_EQ(coluna(QStringLiteral("SELECT concat_ws('|', G.Cod_CIPAGrupo, D.Qtde_De, D.Qtde_Ate, D.Qtde_Efetivos,"
                                    " D.Qtde_Suplentes, COALESCE(D.Qtde_Acima::text, ''),"
                                    " COALESCE(D.Efetivos_Acima::text, ''), COALESCE(D.Suplentes_Acima::text, ''))"
                                    " FROM CIPA_Dimen D JOIN CIPA_Grupos G ON G.ID_CIPAGrupo = D.ID_CIPAGrupo"
                                    " ORDER BY G.Cod_CIPAGrupo, D.Qtde_De")),
              esperado);
    // Counts the classes that are in the wrong group or in none. The LEFT JOIN keeps a class
    // without a group, and IS DISTINCT FROM counts its NULL as a difference, which a plain <>
    // would pass over. The CIPA test further down removes one class from its group, so this check
    // has to run before it.
    EXPECT_EQ(coluna(QStringLiteral("SELECT count(*) FROM CNAE_Classes C LEFT JOIN CIPA_Grupos G"
                                    " ON G.ID_CIPAGrupo = C.ID_CIPAGrupo"
                                    " WHERE G.Cod_CIPAGrupo IS DISTINCT FROM 'G0' || C.Grau_Risco")),
              QStringList{"0"});
}

// The CFM's specialties: "Medicina do Trabalho" is id 1, id 2 has no row,
// the others follow from 3 in the file's order.
TEST(CargaCatalogos, EspecialidadesMedicasDoCFM)
{
    QStringList esperado{QStringLiteral("1|Medicina do Trabalho")};
    // Incremented before use, so the first specialty other than "Medicina do Trabalho" gets id 3
    // and id 2 is never expected.
    int id = 2;
    for (const auto& r : lerCsv(QStringLiteral("cfm_especialidades.csv"))) {
        if (r.value("nome") != QLatin1String("Medicina do Trabalho"))
            esperado << QStringLiteral("%1|%2").arg(++id).arg(r.value("nome"));
    }
    // Counts the row written out above together with those from the file, so a file cut short
    // cannot agree with a table loaded from it.
    EXPECT_EQ(esperado.size(), 55);
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_Especialidade || '|' || Descricao FROM Especialidades"
                                    " WHERE Status = 0 ORDER BY ID_Especialidade")),
              esperado);
}

TEST(CargaCatalogos, CodigosConhecidos)
{
    // These values are written out by hand and do not pass through lerCsv, so a mistake shared by
    // the parser and the load, such as wrongly decoded accents, would still be seen here.
    EXPECT_EQ(linhas(QStringLiteral("SELECT DESCR, CAT, CAP, RESTRSEXO FROM CID10 WHERE Cod_CID10 = 'J628'")),
              (QList<QStringList>{{"Pneumoconiose devida a outras poeiras que contenham sílica", "J62", "X", "5"}}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT RESTRSEXO FROM CID10 WHERE Cod_CID10 IN ('C61', 'C530') ORDER BY 1")),
              (QStringList{"1", "3"}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT O.Nom_Ocup, F.Tit_Familia FROM CBO_Ocupacoes O"
                                    " JOIN CBO_Familia F ON F.Cod_Familia = left(O.Cod_CBO, 4)"
                                    " WHERE O.Cod_CBO = '724315'")),
              (QList<QStringList>{{"Soldador", "Trabalhadores de soldagem e corte de ligas metálicas"}}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Descricao, Grau_Risco FROM CNAE WHERE Cod_CNAE = '4120400'")),
              (QList<QStringList>{{"Construção de edifícios", "3"}}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT Descricao FROM Paises WHERE Cod_Pais = 105")), QStringList{"Brasil"});
    EXPECT_EQ(coluna(QStringLiteral("SELECT Nome || '/' || UF FROM Municipios WHERE Cod_Municipio = 3550308")),
              QStringList{"São Paulo/SP"});
}

// --- Searches -------------------------------------------------------------------------------------

// The condition the main window and the search dialog build, on the index
// expression.
QString condicao(const QString& coluna, bool exata)
{
    // PostgreSQL can use an index on an expression only when the query contains that same
    // expression, so the left side must not be rewritten, not even to an equivalent form. The
    // typed value goes through the same two functions, which is what makes "sao paulo" equal to
    // "São Paulo". An exact search compares with =, the others with LIKE and the wildcards already
    // in the value.
    return QStringLiteral("vemo_unaccent(lower(CAST(%1 AS text))) %2 vemo_unaccent(lower(?))")
        .arg(coluna, exata ? QStringLiteral("=") : QStringLiteral("LIKE"));
}

TEST(PesquisaCatalogos, SemDiferencaDeMaiusculasNemAcentosPeloIndice)
{
    const struct {
        const char* nome;
        const char* tabela;
        const char* chave;
        const char* coluna;
        const char* valor; // as fValorPesquisa gives it
        bool exata;
        // The found rows must contain these keys but may hold others: many CID-10 descriptions
        // contain the same word, so an exact list would tie the test to the whole table.
        QStringList esperados; // among the rows found
        const char* indice;
    } casos[] = {
        {"anywhere, upper case", "CID10", "Cod_CID10", "DESCR", "%PNEUMOCONIOSE%", false, {"J628", "J61", "J65"},
         "ix_cid10_pesq_descr"},
        {"initials without the accent", "CID10", "Cod_CID10", "DESCR", "pneumoconiose devida a outras poeiras que contenham silica%",
         false, {"J628"}, "ix_cid10_pesq_descr"},
        {"exact code in lower case", "CID10", "Cod_CID10", "Cod_CID10", "j628", true, {"J628"}, "ix_cid10_pesq_cod"},
        {"synonym anywhere", "Funcoes", "Cod_CBO", "Descricao", "%soldador%", false, {"724315"},
         "ix_funcoes_pesq_descricao"},
        {"occupation initials", "CBO_Ocupacoes", "Cod_CBO", "Nom_Ocup", "SOLDADOR%", false, {"724315"},
         "ix_cbo_ocupacoes_pesq_nom"},
        {"activity without accents", "CNAE", "Cod_CNAE", "Descricao", "%construcao de edificios%", false, {"4120400"},
         "ix_cnae_pesq_descricao"},
        {"activity with accents", "CNAE", "Cod_CNAE", "Descricao", "%CONSTRUÇÃO DE EDIFÍCIOS%", false, {"4120400"},
         "ix_cnae_pesq_descricao"},
        {"municipality exact", "Municipios", "Cod_Municipio", "Nome", "sao paulo", true, {"3550308"},
         "ix_municipios_pesq_nome"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ")
                                .arg(QString::fromLatin1(c.chave), QString::fromLatin1(c.tabela))
                            + condicao(QString::fromLatin1(c.coluna), c.exata);
        const QStringList achados = coluna(sql, {QString::fromUtf8(c.valor)});
        for (const QString& e : c.esperados)
            EXPECT_TRUE(achados.contains(e)) << e.toStdString() << " not in " << achados.join(u' ').toStdString();
        // The plan reads the index, so the search does not read the table
        // (the value as the server's planner gets a bound one: a constant).
        QString explicado = QStringLiteral("EXPLAIN ") + sql;
        // The value is placed between quotes without escaping, so the values of this table must
        // not contain an apostrophe. The people search below handles names that do.
        explicado.replace(u'?', u'\'' + QString::fromUtf8(c.valor) + u'\'');
        const QString plano = coluna(explicado).join(u'\n');
        // EXPLAIN only plans the statement and prints the plan as text, one line per row, so the
        // use of an index is recognised by its name. Renaming an index means changing it here too.
        EXPECT_TRUE(plano.contains(QString::fromLatin1(c.indice))) << plano.toStdString();
    }
    // Nothing outside the word is found.
    EXPECT_TRUE(coluna(QStringLiteral("SELECT Cod_CID10 FROM CID10 WHERE ") + condicao(QStringLiteral("DESCR"), false),
                       {QStringLiteral("%pneumoconioses de marte%")})
                    .isEmpty());
}

// The people searches: the statement the server builds for the main window's
// search of the clients module (fSQLPesquisaModulo), served by the trigram
// indexes of Pessoas (a clinic keeps hundreds of thousands of people). The
// table of a test database is small, so the planner is told to prefer the
// trigram indexes (bitmap scans) to reading the table or walking the
// name-ordered index (which serves the pages of common names); what is
// checked is that the trigram index can serve each kind of search. Nothing
// written stays: the rows go with a rollback.
TEST(PesquisaCatalogos, PessoasPeloNomeEmQualquerCasoPeloIndice)
{
    QSqlDatabase db = banco();
    // Everything below depends on an open transaction: SET LOCAL has no effect outside one, and
    // the two inserted people would stay in the shared database.
    ASSERT_TRUE(db.transaction());
    // Rolls back on every way out, including an exception from linhas, so the planner settings and
    // the people do not reach the tests that follow.
    const auto desfaz = qScopeGuard([&] { db.rollback(); });
    // The negative ids keep the two people apart from rows with ordinary ids. The doubled
    // apostrophe is SQL escaping, so the stored name is JOSÉ D'ÁVILA THEMUDO.
    linhas(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Cliente) VALUES"
                          " (-901, 'JOSÉ D''ÁVILA THEMUDO', 'Themudo & Filhos', '11144477735', 1),"
                          " (-902, 'Ana Quintanilha', NULL, '12345678000195', 1)"));
    // These settings do not forbid a plan, they only make it look very expensive. With all three
    // off, a bitmap scan on a trigram index becomes the cheapest way whenever the index can serve
    // the condition.
    for (const char* plano : {"enable_seqscan", "enable_indexscan", "enable_indexonlyscan"})
        linhas(QStringLiteral("SET LOCAL %1 = off").arg(QLatin1String(plano)));
    const struct {
        const char* nome;
        const char* campo;
        // As the cases use it, 0 searches by the initials, 1 anywhere in the text and 2 for the
        // exact value.
        int tipo;
        const char* valor; // as typed
        const char* esperado;
        const char* indice;
    } casos[] = {
        {"surname anywhere, no accent", "Nome", 1, "d'avila", "-901", "ix_pessoas_nome_pesquisa"},
        {"initials in another case", "Nome", 0, "ana quint", "-902", "ix_pessoas_nome_pesquisa"},
        {"exact name", "Nome", 2, "jose d'avila themudo", "-901", "ix_pessoas_nome_pesquisa"},
        {"trade name anywhere", "Fantasia", 1, "FILHOS", "-901", "ix_pessoas_fantasia_pesquisa"},
        {"document initials", "Nro_Docto", 0, "123456", "-902", "ix_pessoas_nro_docto_pesquisa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The server returns a statement with two named placeholders, :Pesq_Linhas and
        // :Pesq_Valor. The test fills them itself, so that the same statement can be both run and
        // explained.
        QString sql = server::fSQLPesquisaModulo(QStringLiteral("SELECT P.ID_Pessoa FROM Pessoas P"), 24,
                                                 QString::fromLatin1(c.campo), c.tipo);
        // Done on the statement itself because both uses below need it. The placeholder of the
        // value is left in place, since each use fills it in a different way.
        sql.replace(QStringLiteral(":Pesq_Linhas"), QStringLiteral("201"));
        // The text as typed is bound unchanged for the search. For the plan it becomes a literal
        // with each apostrophe doubled, so d'avila turns into 'd''avila'; undoubled, the
        // apostrophe would end the literal early.
        const QString valor = QString::fromUtf8(c.valor);
        // The replacement works on a copy, because QString::replace changes the string it is
        // called on and the EXPLAIN below still needs :Pesq_Valor in the original.
        EXPECT_EQ(coluna(QString(sql).replace(QStringLiteral(":Pesq_Valor"), QStringLiteral("?")), {valor}),
                  QStringList{QString::fromLatin1(c.esperado)});
        // The value as the server's planner gets a bound one: a constant.
        const QString explicado = QStringLiteral("EXPLAIN ")
                                  + sql.replace(QStringLiteral(":Pesq_Valor"),
                                                u'\'' + QString(valor).replace(u'\'', QStringLiteral("''")) + u'\'');
        const QString plano = coluna(explicado).join(u'\n');
        EXPECT_TRUE(plano.contains(QString::fromLatin1(c.indice))) << plano.toStdString();
    }
    // A page of a common name walks the name-ordered index: its entries are
    // compared as they are stored there, no name is unaccented again per
    // entry, and no table row is read for the role.
    for (const char* plano : {"enable_indexonlyscan = on", "enable_bitmapscan = off"})
        linhas(QStringLiteral("SET LOCAL %1").arg(QLatin1String(plano)));
    // With the settings changed above, the index-only scan is the one kind of scan not made
    // expensive. Initials and anywhere are both checked, since both must be answerable from the
    // entries of the index in name order.
    for (const int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        const QString sql = server::fSQLPesquisaModulo(QStringLiteral("SELECT P.ID_Pessoa FROM Pessoas P"), 24,
                                                       QStringLiteral("Nome"), tipo)
                                .replace(QStringLiteral(":Pesq_Linhas"), QStringLiteral("201"))
                                .replace(QStringLiteral(":Pesq_Valor"), QStringLiteral("'Themudo'"));
        // VERBOSE adds the output expressions of each node to the plan, so a function applied to
        // the name would be printed there as well as in a filter.
        const QString plano = coluna(QStringLiteral("EXPLAIN (VERBOSE) ") + sql).join(u'\n');
        EXPECT_TRUE(plano.contains(QStringLiteral("Index Only Scan using ix_pessoas_nome_ordem"))) << plano.toStdString();
        // The plan must not mention the function at all: the name has to come from the index
        // already without accents. The comparison ignores case so that any spelling in the plan
        // counts.
        EXPECT_FALSE(plano.contains(QStringLiteral("unaccent"), Qt::CaseInsensitive)) << plano.toStdString();
    }
}

// The key of the duplicate rules reads a text as the searches do, lowered and
// right-trimmed: one unaccent serves both.
TEST(PesquisaCatalogos, AChaveDosCadastrosLeOTextoComoAsPesquisas)
{
    // The texts cover spaces at both ends, an apostrophe, a tab between words, capitals with
    // accents in the middle of a word, the empty text and letters from other languages.
    for (const char* texto : {"  Conceição  ", "JOSÉ D'ÁVILA ", "Ação\tçÃo", "", "Müller Ñandú"}) {
        SCOPED_TRACE(texto);
        // The comparison is made in the database, so the test does not repeat the rule in C++. The
        // same text is bound twice because each ? is a parameter of its own. The boolean arrives
        // as QVariant and reads "true" as text.
        EXPECT_EQ(coluna(QStringLiteral("SELECT vemo_chave_texto(?) = vemo_unaccent(lower(rtrim(?)))"),
                         {QString::fromUtf8(texto), QString::fromUtf8(texto)}),
                  QStringList{QStringLiteral("true")});
    }
    // States the result literally, since the loop above would also pass if both functions were
    // wrong in the same way. Leading spaces stay and trailing ones go.
    EXPECT_EQ(coluna(QStringLiteral("SELECT vemo_chave_texto(?)"), {QStringLiteral("  Conceição Ávila  ")}),
              QStringList{QStringLiteral("  conceicao avila")});
}

// --- Providers and methods of VemoServer -------------------------------------------------------------

// A session of the suite's server; logs in when given a user.
class CatalogosServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // EnquadramentosLegais calls this function too, and the database is shared by both suites.
        // The flag makes sure that the users are created once per run.
        static bool criados = false;
        if (criados)
            return;
        criados = true;
        QSqlDatabase db = banco();
        criaUsuario(db, UsuarioTeste{kIdUsuarioManutencao, QStringLiteral("manutencao"), QStringLiteral("m4nut")});
        criaUsuario(db, UsuarioTeste{11, QStringLiteral("normal"), QStringLiteral("n0rmal")});
        // Both users go through the same call, so a change refused to one and accepted from the
        // other is due to the catalogue's rule and not to a difference in rights.
        for (const int id : {kIdUsuarioManutencao, 11})
            todosOsDireitos(db, id);
    }

    // Each test has its own fixture object and so its own connection. The login on the server
    // comes first, since the connection then opens with that user and password. Host and port
    // belong to the same server whose database banco returns, so rows written by SQL are what the
    // methods read.
    void SetUp() override
    {
        vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
        server.logIn(); // the suite's user until a test logs another one in
        conn.SetHostName(server.host());
        conn.SetPort(server.port());
        conn.SetDSAuthenticationUser(server.user());
        conn.SetDSAuthenticationPassword(server.password());
        conn.Open();
    }

    // Can be called more than once in a test to change user on the same connection. The reply
    // carries a session token and a packet with the user's row; once the token is set on the
    // connection, the calls that follow run as this user.
    void login(const QString& usuario, const QString& senha)
    {
        const QList<Value> r = conn.Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                                         {Value::text(usuario), Value::text(senha)});
        // A failed ASSERT returns from this function only, not from the test that called it, so
        // the test goes on with the previous session and its own checks fail after this one.
        ASSERT_EQ(r.size(), 2);
        ASSERT_FALSE(r[0].toText().isEmpty()) << "login of " << usuario.toStdString();
        ASSERT_EQ(r[1].toPacket().rows.size(), 1u) << "login of " << usuario.toStdString();
        // It ended the suite user's login: the next test logs that one in again.
        conn.SetSessionToken(r[0].toText());
    }

    // Serves the methods that take one text and return one packet. If the call returns nothing,
    // value(0) supplies a default Value instead of an access out of range.
    DataPacket metodo(const QString& classe, const QString& nome, const QString& argumento)
    {
        const QList<Value> r = conn.Call(classe, nome, {Value::text(argumento)});
        return r.value(0).toPacket();
    }

    // Reads through the provider with the statement given by the test. The packet brings both the
    // rows and the field list, which the tests reuse to build their changes, so values and fields
    // stay in the same order.
    DataPacket ler(const QString& classe, const QString& provedor, const QString& sql)
    {
        remote::RemoteProviderConnection p(&conn, classe);
        return p.GetData(provedor, sql, Params());
    }

    // Applies one row (no error allowed); the errors' messages.
    QStringList grava(const QString& classe, const QString& provedor, const QList<FieldDef>& campos, const DeltaRow& row)
    {
        // Sends the row as a delta of its own, so each message returned belongs to that row. An
        // empty list means that the change was applied.
        remote::RemoteProviderConnection p(&conn, classe);
        Delta delta;
        delta.fields = campos;
        delta.rows << row;
        QStringList erros;
        for (const ReconcileError& e : p.ApplyUpdates(provedor, delta, 0, QVariant()).errors)
            erros << e.message;
        return erros;
    }

    // The row of a packet with some of its values changed.
    static DeltaRow alterada(const DataPacket& p, const QMap<QString, QVariant>& novos, std::size_t linha = 0)
    {
        // Both versions start as the row that was read, and only the named fields differ
        // afterwards. The server can then tell which fields were changed, which is what the rule
        // of the legal frameworks depends on. The names must be fields of the packet, since the
        // index is used without a check.
        DeltaRow r{RowState::Modified, p.rows.at(linha), p.rows.at(linha)};
        for (auto it = novos.begin(); it != novos.end(); ++it)
            r.newValues[p.fieldIndex(it.key())] = it.value();
        return r;
    }

    // Messages refused by the server arrive between the marks INI and FIM, so the plain text of
    // the rule has to be wrapped before it is compared.
    static QString recusa() { return QStringLiteral("INI") + fMsgCadastroBase() + QStringLiteral("FIM"); }

    remote::RemoteConnection conn;
};

TEST_F(CatalogosServidor, CID10RecusaQualquerAlteracao)
{
    // Uses the maintenance user on purpose: the exemption this user has for the legal frameworks
    // must not open the CID-10 table.
    login(QStringLiteral("manutencao"), QStringLiteral("m4nut"));
    const DataPacket p = ler(QStringLiteral("TDMCID10"), QStringLiteral("DspCID10"),
                             QStringLiteral("SELECT * FROM CID10 WHERE Cod_CID10 = 'J628'"));
    ASSERT_EQ(p.rows.size(), 1u);
    // The new row copies every value of J628 and changes only the code, so it is complete and the
    // expected refusal cannot be blamed on a missing field.
    DeltaRow nova{RowState::Inserted, {}, p.rows[0]};
    nova.newValues[p.fieldIndex(QStringLiteral("Cod_CID10"))] = QStringLiteral("J629");
    const DeltaRow casos[] = {
        alterada(p, {{QStringLiteral("DESCR"), QStringLiteral("Outra")}}),
        nova,
        DeltaRow{RowState::Deleted, p.rows[0], {}},
    };
    for (const DeltaRow& row : casos) {
        SCOPED_TRACE(int(row.state));
        EXPECT_EQ(grava(QStringLiteral("TDMCID10"), QStringLiteral("DspCID10"), p.fields, row), QStringList{recusa()});
    }
    EXPECT_EQ(coluna(QStringLiteral("SELECT DESCR FROM CID10 WHERE Cod_CID10 LIKE 'J62%' ORDER BY 1 DESC LIMIT 1")),
              QStringList{"Pneumoconiose devida a pó de talco"});
    EXPECT_EQ(coluna(QStringLiteral("SELECT count(*) FROM CID10")), QStringList{"12451"});
}

// The main window's search: the module's provider pointed at the condition,
// the typed value as the dataset's parameter.
TEST_F(CatalogosServidor, PesquisaDaJanelaPrincipalPeloProvedor)
{
    login(QStringLiteral("normal"), QStringLiteral("n0rmal"));
    const struct {
        const char* classe;
        const char* setSql;
        int conjunto; // dataset number, -1: the method takes none
        const char* provedor;
        const char* campo;
        const char* chave;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"TDMCID10", "SetSQLCID10", -1, "DspCID10", "DESCR", "Cod_CID10", "%PNEUMOCONIOSE%", "J628"},
        {"TDMCBO", "SetSQLCBO", -1, "DspCBO_Ocupacoes", "Nom_Ocup", "Cod_CBO", "soldador%", "724315"},
        {"TDMFuncoes", "SetSQLFuncoes", -1, "DspFuncoes", "Descricao", "Cod_CBO", "%SOLDADOR%", "724315"},
        {"TDMCNAE", "SetSQLCNAE", 1, "DspCNAE", "Descricao", "Cod_CNAE", "%construcao de edificios%", "4120400"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provedor);
        // The column's name is used three times: in the condition, as the named parameter and as
        // the order. The parameter added below must carry the same name, or the value would not
        // reach the condition.
        const QString campo = QString::fromLatin1(c.campo);
        const QString condicao =
            QStringLiteral("vemo_unaccent(lower(CAST(%1 AS text))) LIKE vemo_unaccent(lower(:%1)) ORDER BY %1").arg(campo);
        QList<Value> args{Value::text(condicao)};
        // TDMCNAE's method takes the dataset number before the condition, so it is put at the
        // front of the arguments. The other classes receive the condition alone.
        if (c.conjunto >= 0)
            args.prepend(Value::int16(qint16(c.conjunto)));
        // This call and the read below must use the same connection and this order: the first
        // leaves the condition with the server's session, and GetData then passes an empty
        // statement, so the provider runs the one just set.
        conn.Call(QString::fromLatin1(c.classe), QString::fromLatin1(c.setSql), args);
        remote::RemoteProviderConnection dm(&conn, QString::fromLatin1(c.classe));
        Params params;
        params.add(campo, FieldType::String, QString::fromUtf8(c.valor));
        const DataPacket p = dm.GetData(QString::fromLatin1(c.provedor), QString(), params);
        QStringList chaves;
        for (const Row& r : p.rows)
            chaves << r[p.fieldIndex(QString::fromLatin1(c.chave))].toString();
        EXPECT_TRUE(chaves.contains(QString::fromLatin1(c.esperado))) << chaves.join(u' ').toStdString();
    }
}

TEST_F(CatalogosServidor, FamiliaDoCBOPeloCodigo)
{
    // Runs before any login in this test, so it is the suite's user who asks. The code is given
    // with its hyphen, which the method has to drop before it looks for 7243.
    const DataPacket familia = metodo(QStringLiteral("TDMCBO"), QStringLiteral("fFamilia_CBO"), QStringLiteral("7243-15"));
    ASSERT_EQ(familia.rows.size(), 1u);
    EXPECT_EQ(familia.rows[0][familia.fieldIndex(QStringLiteral("Cod_Familia"))], QVariant(QStringLiteral("7243")));
    EXPECT_EQ(familia.rows[0][familia.fieldIndex(QStringLiteral("Tit_Familia"))].toString(),
              QStringLiteral("Trabalhadores de soldagem e corte de ligas metálicas"));
    // A code of no family, or none: the fields without a row.
    for (const char* codigo : {"9999-99", ""}) {
        // Must stay ahead of the insertion below, which adds family 9999 to the table: after it,
        // "9999-99" would find a row. The field list has to come even without rows, so that a
        // caller can still look up its columns by name.
        const DataPacket nenhuma = metodo(QStringLiteral("TDMCBO"), QStringLiteral("fFamilia_CBO"), QString::fromLatin1(codigo));
        EXPECT_TRUE(nenhuma.rows.empty());
        EXPECT_GE(nenhuma.fieldIndex(QStringLiteral("Descr_Familia")), 0);
    }

    // A shipped family is never changed; a family for a new occupation is added.
    login(QStringLiteral("normal"), QStringLiteral("n0rmal"));
    const DataPacket p = ler(QStringLiteral("TDMCBO"), QStringLiteral("DspCBO_Familia"),
                             QStringLiteral("SELECT * FROM CBO_Familia WHERE Cod_Familia = '7243'"));
    EXPECT_EQ(grava(QStringLiteral("TDMCBO"), QStringLiteral("DspCBO_Familia"), p.fields,
                    alterada(p, {{QStringLiteral("Descr_Familia"), QStringLiteral("Soldam peças")}})),
              QStringList{recusa()});
    // The row starts with one empty value per field, and only the code and the description are
    // filled in. The provider must accept it without a title.
    DeltaRow nova{RowState::Inserted, {}, Row(p.fields.size())};
    nova.newValues[p.fieldIndex(QStringLiteral("Cod_Familia"))] = QStringLiteral("9999");
    nova.newValues[p.fieldIndex(QStringLiteral("Descr_Familia"))] = QStringLiteral("Atividades próprias");
    EXPECT_EQ(grava(QStringLiteral("TDMCBO"), QStringLiteral("DspCBO_Familia"), p.fields, nova), QStringList());
    // Reads the table directly: the refused text must not be there, so 7243 still has an empty
    // description, while 9999 has the one just added. That row stays in the shared database, so
    // the comparison of the families with their file has to run before this test.
    EXPECT_EQ(coluna(QStringLiteral("SELECT Descr_Familia FROM CBO_Familia WHERE Cod_Familia IN ('7243', '9999')"
                                    " ORDER BY Cod_Familia")),
              (QStringList{QString(), QStringLiteral("Atividades próprias")}));
}

TEST_F(CatalogosServidor, IntervalosNtepDaAtividade)
{
    // The NTEP intervals have no public file: the maintenance user fills them,
    // here the test.
    QSqlDatabase db = banco();
    // The rows go in out of chapter order, so the order of the result has to come from the method.
    // The intervals are kept by the first four digits of the activity, which is why 4120400 finds
    // those of 4120. The row of 0111 belongs to another activity and must not appear.
    execSql(db, QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('4120', 'M40', 'M54'),"
                               " ('4120', 'J60', 'J70'), ('4120', 'I10', 'I15'), ('4120', 'M60', 'M79'),"
                               " ('4120', 'Z99', 'Z99'), ('4120', 'F10', 'F19'), ('0111', 'A15', 'A19')"));
    const DataPacket p = metodo(QStringLiteral("TDMCNAE"), QStringLiteral("fNTEP_CNAE"), QStringLiteral("4120400"));
    QList<QStringList> lido;
    for (const Row& r : p.rows)
        lido << QStringList{r[0].toString(), r[1].toString(), r[2].toString()};
    // By chapter number (V before IX, which their numerals' text would swap);
    // an interval that is no CID-10 group (Z99 - Z99) has no chapter to print
    // under.
    EXPECT_EQ(lido, (QList<QStringList>{
                        {"V", "Capítulo V - Transtornos mentais e comportamentais", "F10 - F19."},
                        {"IX", "Capítulo IX - Doenças do aparelho circulatório", "I10 - I15."},
                        {"X", "Capítulo X - Doenças do aparelho respiratório", "J60 - J70."},
                        {"XIII", "Capítulo XIII - Doenças do sistema osteomuscular e do tecido conjuntivo",
                         "M40 - M54, M60 - M79."},
                    }));
    // A code with punctuation is accepted too, and an activity without intervals gives an empty
    // packet, not an error.
    EXPECT_TRUE(metodo(QStringLiteral("TDMCNAE"), QStringLiteral("fNTEP_CNAE"), QStringLiteral("4721-1/02")).rows.empty());
}

TEST_F(CatalogosServidor, DimensionamentoCIPADaAtividade)
{
    // Building construction (41.20-4) is of NR-4 degree 3: the Quadro's
    // column of degree 3, bands in order, and 2 + 2 per 2,500 above 10,000.
    const int efetivos[] = {0, 1, 1, 2, 2, 2, 3, 4, 5, 6, 8, 10, 12};
    const int suplentes[] = {0, 1, 1, 1, 1, 1, 2, 2, 4, 4, 6, 8, 8};
    const DataPacket p = metodo(QStringLiteral("TDMCNAE"), QStringLiteral("fCIPA_CNAE"), QStringLiteral("4120400"));
    ASSERT_EQ(p.rows.size(), 14u);
    // Checks the thirteen bands, with each row holding the group, the name of the band, the
    // members and the substitutes. Band 7, for example, is 141 a 300 with 4 and 2. The line above
    // 10,000 follows separately because its name and counts come from elsewhere.
    for (std::size_t i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.rows[i], (Row{QStringLiteral("G03"), fFaixasCIPA()[qsizetype(i)], efetivos[i], suplentes[i]}));
    }
    EXPECT_EQ(p.rows[13], (Row{QStringLiteral("G03"), fFaixaAcimaCIPA(), 2, 2}));

    // A class the maintenance user left without a group (the test's own
    // change): no group and every count 0.
    QSqlDatabase db = banco();
    // The change is written to the shared database and not undone, so the check that every class
    // is in the group of its degree must have run already. Activity 0111301 belongs to this class
    // by its first five digits.
    execSql(db, QStringLiteral("UPDATE CNAE_Classes SET ID_CIPAGrupo = NULL WHERE Cod_CNAEClasse = '01113'"));
    const DataPacket vazio = metodo(QStringLiteral("TDMCNAE"), QStringLiteral("fCIPA_CNAE"), QStringLiteral("0111301"));
    ASSERT_EQ(vazio.rows.size(), 14u);
    // The name of the band is left out of the comparison. The group is compared as text, so a NULL
    // and an empty group both count as no group.
    for (const Row& r : vazio.rows)
        EXPECT_EQ((Row{r[0].toString(), r[2], r[3]}), (Row{QString(), 0, 0}));
}

// Adds to the session of CatalogosServidor the cited catalogues and short helpers to insert,
// change, delete and read one legal framework. The first three go through the provider, so the
// server's rules apply to them, while citado reads the table by SQL and shows what was really
// stored. Since the tests share the table, each uses ids of its own: 10 to 12 in one, 20 and 21 in
// the other.
class EnquadramentosLegais : public CatalogosServidor {
protected:
    static void SetUpTestSuite()
    {
        // A static function hides the one of the base class and does not override it, so
        // GoogleTest calls only this one. Without the explicit call the two users would be missing
        // when this suite runs alone.
        CatalogosServidor::SetUpTestSuite();
        static bool criadas = false;
        if (criadas)
            return;
        criadas = true;
        // No public file gives the legal frameworks' catalogues: the
        // maintenance user fills them, here the test.
        QSqlDatabase db = banco();
        // The seed is made of two separate sets: regulation 1 belongs to body 1 and reference 1 to
        // kind 1, and likewise for 2. Crossing the two numbers is how the tests build an invalid
        // citation. The bodies and kinds go in before the rows that refer to them.
        for (const char* sql : {
                 "INSERT INTO Orgaos (ID_Orgao, Siglas) VALUES (1, 'MTE'), (2, 'MPS')",
                 "INSERT INTO Enquadramentos (ID_Enquadramento, Descricao) VALUES (1, 'Norma Regulamentadora'),"
                 " (2, 'Decreto')",
                 "INSERT INTO Regulamentacoes (ID_Regulamentacao, ID_Orgao, Descricao) VALUES"
                 " (1, 1, 'Portaria 3.214/78'), (2, 2, 'Instrução Normativa 77')",
                 "INSERT INTO Referencias (ID_Referencia, ID_Enquadramento, Descricao) VALUES"
                 " (1, 1, 'NR-15 Anexo 1'), (2, 2, 'Anexo IV')",
             })
            execSql(db, QString::fromUtf8(sql));
    }

    // The fields of the frameworks' dataset.
    DataPacket enquadramentos(int id = -1)
    {
        // The default id of -1 matches no row and brings the fields alone, which is all that
        // inclui needs to build a new one.
        return ler(QStringLiteral("TDMCadastros"), QStringLiteral("DspEnq_Legais"),
                   QStringLiteral("SELECT * FROM Enq_Legais WHERE ID_EnqLegal = %1").arg(id));
    }

    // Starts from a row of empty values, sets the id and an active status, and then applies the
    // given values, which may replace either of them. Fields that are not named stay empty, so a
    // test can show what the server fills in by itself.
    QStringList inclui(int id, const QMap<QString, QVariant>& valores)
    {
        const DataPacket p = enquadramentos();
        DeltaRow row{RowState::Inserted, {}, Row(p.fields.size())};
        row.newValues[p.fieldIndex(QStringLiteral("ID_EnqLegal"))] = id;
        row.newValues[p.fieldIndex(QStringLiteral("Status"))] = 0;
        for (auto it = valores.begin(); it != valores.end(); ++it)
            row.newValues[p.fieldIndex(it.key())] = it.value();
        return grava(QStringLiteral("TDMCadastros"), QStringLiteral("DspEnq_Legais"), p.fields, row);
    }

    // Reads the stored row again before every change, so the old values sent match the table even
    // after an earlier change in the same test. The row must exist.
    QStringList altera(int id, const QMap<QString, QVariant>& valores)
    {
        const DataPacket p = enquadramentos(id);
        return grava(QStringLiteral("TDMCadastros"), QStringLiteral("DspEnq_Legais"), p.fields, alterada(p, valores));
    }

    // Sends only the old version of the row, read just before, so the framework has to exist.
    QStringList exclui(int id)
    {
        const DataPacket p = enquadramentos(id);
        return grava(QStringLiteral("TDMCadastros"), QStringLiteral("DspEnq_Legais"), p.fields,
                     DeltaRow{RowState::Deleted, p.rows.at(0), {}});
    }

    // Gives the ten columns as text, or an empty list when the id has no row. NULL in the two
    // optional ids is shown as "-", which keeps it apart from a stored 0.
    QStringList citado(int id)
    {
        return linhas(QStringLiteral("SELECT ID_Orgao, ID_Enquadramento, COALESCE(ID_Regulamentacao::text, '-'),"
                                     " COALESCE(ID_Referencia::text, '-'), Siglas_Orgao, Dsc_Enquadramento,"
                                     " Dsc_Regulamentacao, Dsc_Referencia, COALESCE(Detalhamento, ''), Status"
                                     " FROM Enq_Legais WHERE ID_EnqLegal = ?"),
                      {id})
            .value(0);
    }
};

TEST_F(EnquadramentosLegais, SoOUsuarioManutencaoIncluiExcluiERecita)
{
    login(QStringLiteral("normal"), QStringLiteral("n0rmal"));
    EXPECT_EQ(inclui(10, {{"ID_Orgao", 1}, {"ID_Enquadramento", 1}}), QStringList{recusa()});
    // Besides the message, nothing may have been written. This also leaves id 10 free for the
    // maintenance user's insertion below.
    EXPECT_TRUE(citado(10).isEmpty());

    login(QStringLiteral("manutencao"), QStringLiteral("m4nut"));
    // The names come from what is cited, whatever the change carried.
    EXPECT_EQ(inclui(10, {{"ID_Orgao", 1}, {"ID_Enquadramento", 1}, {"ID_Regulamentacao", 1}, {"ID_Referencia", 1},
                          {"Siglas_Orgao", "XYZ"}}),
              QStringList());
    // The sent acronym XYZ must have been replaced by MTE, and the other three names filled in
    // although none was sent.
    EXPECT_EQ(citado(10), (QStringList{"1", "1", "1", "1", "MTE", "Norma Regulamentadora", "Portaria 3.214/78",
                                       "NR-15 Anexo 1", "", "0"}));
    // Without regulation or reference: empty names.
    EXPECT_EQ(inclui(11, {{"ID_Orgao", 2}, {"ID_Enquadramento", 2}, {"ID_Regulamentacao", 0}}), QStringList());
    // A regulation sent as 0 is kept as 0, while the reference that was not sent stays NULL and
    // reads "-". Both leave their name empty.
    EXPECT_EQ(citado(11), (QStringList{"2", "2", "0", "-", "MPS", "Decreto", "", "", "", "0"}));
    // The same citation twice is allowed.
    EXPECT_EQ(inclui(12, {{"ID_Orgao", 1}, {"ID_Enquadramento", 1}, {"ID_Regulamentacao", 1}, {"ID_Referencia", 1}}),
              QStringList());

    login(QStringLiteral("normal"), QStringLiteral("n0rmal"));
    EXPECT_EQ(altera(10, {{"Detalhamento", "Limites de tolerância para ruído"}, {"Status", 1}}), QStringList());
    // Each field is tried alone, so each must be enough for a refusal: the body, the reference,
    // and also a name that is only shown.
    for (const auto& [campo, valor] : {std::pair<const char*, QVariant>{"ID_Orgao", 2}, {"ID_Referencia", 2},
                                       {"Dsc_Regulamentacao", QStringLiteral("Outra")}}) {
        SCOPED_TRACE(campo);
        EXPECT_EQ(altera(10, {{QString::fromLatin1(campo), valor}}), QStringList{recusa()});
    }
    EXPECT_EQ(exclui(12), QStringList{recusa()});
    // Holds the detail and status of the one accepted change, and the citation as the maintenance
    // user made it, so none of the three refused changes left a partial write.
    EXPECT_EQ(citado(10), (QStringList{"1", "1", "1", "1", "MTE", "Norma Regulamentadora", "Portaria 3.214/78",
                                       "NR-15 Anexo 1", "Limites de tolerância para ruído", "1"}));

    login(QStringLiteral("manutencao"), QStringLiteral("m4nut"));
    EXPECT_EQ(exclui(12), QStringList());
    EXPECT_TRUE(citado(12).isEmpty());
}

TEST_F(EnquadramentosLegais, TrocarOrgaoOuTipoLimpaOQueDependeDele)
{
    login(QStringLiteral("manutencao"), QStringLiteral("m4nut"));
    // Asserted because every later step changes this row, and altera cannot work on one that was
    // never stored.
    ASSERT_EQ(inclui(20, {{"ID_Orgao", 1}, {"ID_Enquadramento", 1}, {"ID_Regulamentacao", 1}, {"ID_Referencia", 1}}),
              QStringList());
    // The same body again clears nothing.
    EXPECT_EQ(altera(20, {{"Detalhamento", "x"}}), QStringList());
    EXPECT_EQ(citado(20).mid(0, 4), (QStringList{"1", "1", "1", "1"}));

    // Another body drops the regulation; another kind drops the reference.
    EXPECT_EQ(altera(20, {{"ID_Orgao", 2}}), QStringList());
    // Regulation 1 belongs to body 1, so moving to body 2 sets it to NULL and empties its name.
    // The reference depends on the kind, which did not change, and stays.
    EXPECT_EQ(citado(20).mid(0, 8),
              (QStringList{"2", "1", "-", "1", "MPS", "Norma Regulamentadora", "", "NR-15 Anexo 1"}));
    // The new kind and a regulation go in one change. Regulation 2 belongs to body 2, which the
    // row already has, so it is kept, while reference 1 belongs to the former kind and is cleared.
    EXPECT_EQ(altera(20, {{"ID_Enquadramento", 2}, {"ID_Regulamentacao", 2}}), QStringList());
    EXPECT_EQ(citado(20).mid(0, 8), (QStringList{"2", "2", "2", "-", "MPS", "Decreto", "Instrução Normativa 77", ""}));

    // A regulation of another body or a reference of another kind is refused.
    EXPECT_EQ(altera(20, {{"ID_Regulamentacao", 1}}),
              QStringList{"INIA regulamentação não é do órgão regulamentador escolhido.FIM"});
    // The row is now of kind 2 and reference 1 belongs to kind 1. Here the reference itself is
    // being set, so the mismatch is refused and not silently cleared as in the change of kind
    // above.
    EXPECT_EQ(altera(20, {{"ID_Referencia", 1}}), QStringList{"INIA referência não é do enquadramento escolhido.FIM"});
    // The same check applies to a new row: regulation 2 belongs to body 2, not to body 1.
    EXPECT_EQ(inclui(21, {{"ID_Orgao", 1}, {"ID_Enquadramento", 1}, {"ID_Regulamentacao", 2}}),
              QStringList{"INIA regulamentação não é do órgão regulamentador escolhido.FIM"});
    // The refused changes must leave the row as the last accepted one left it.
    EXPECT_EQ(citado(20).mid(0, 4), (QStringList{"2", "2", "2", "-"}));
}

} // namespace
