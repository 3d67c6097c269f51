#include "UConvocacaoRegras.h"

#include "core/UConvocacaoCampos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <array>
#include <cmath>
#include <map>

namespace vemo {

namespace {

// The code tables' texts of the convocation rows, shared by both statements.
const char* const kDescricoesPessoa =
    "CASE WHEN PF.Sexo = 0 THEN 'Masculino' ELSE 'Feminino' END AS Dsc_Sexo,"
    " CASE PF.Est_Civil WHEN 1 THEN 'Solteiro(a)' WHEN 2 THEN 'Casado(a)' WHEN 3 THEN 'Viúvo(a)'"
    " WHEN 4 THEN 'Seperado(a)' WHEN 5 THEN 'Divorciado(a)' WHEN 6 THEN 'Outro' ELSE 'Não Informado' END"
    " AS Dsc_EstCivil,"
    " CASE FAd.Tipo_Sanguineo WHEN 1 THEN 'A+' WHEN 2 THEN 'A-' WHEN 3 THEN 'B+' WHEN 4 THEN 'B-' WHEN 5 THEN 'O+'"
    " WHEN 6 THEN 'O-' WHEN 7 THEN 'AB+' WHEN 8 THEN 'AB-' ELSE 'Não Informado' END AS Dsc_TipoSanguineo";

// The texts of an employee's occupation in the convocation's rows: the same
// on every exam row of the employee, company, site, environment and position.
const std::pair<const char*, const char*> kTextosConvocacao[] = {
    {"T3.Dta_Nascimento", "Dta_Nascimento"},
    {"T3.Sexo", "Sexo"},
    {"T3.Dsc_Sexo", "Dsc_Sexo"},
    {"T3.Est_Civil", "Est_Civil"},
    {"T3.Dsc_EstCivil", "Dsc_EstCivil"},
    {"T3.Tipo_Sanguineo", "Tipo_Sanguineo"},
    {"T3.Dsc_TipoSanguineo", "Dsc_TipoSanguineo"},
    {"T3.Foto", "Foto"},
    {"E.Nome", "Nome_Cliente"},
    {"CASE WHEN T3.ID_Local > 0 THEN CLS.Descricao ELSE E.Nome END", "Nome_Estab"},
    {"CASE WHEN T3.ID_Local > 0 THEN CLSA.Nro_Docto ELSE E.Nro_Docto END", "nrInsc"},
    {"F.Nome", "Nome_Funcionario"},
    {"F.Nro_Docto", "CPF"},
    {"F.IE_RG", "RG"},
    {"CL.codAmb", "codAmb"},
    {"CL.Descricao", "Dsc_Amb"},
    {"CC.Cod_Cargo", "Cod_Cargo"},
    {"CC.Descricao", "Dsc_Cargo"},
};
// The group whose rows share those texts.
const char* const kChaveTextosConvocacao[] = {"ID_Cliente", "ID_Local", "ID_Funcionario", "ID_Lotacao", "ID_Cargo"};

QString fFiltroUsuario(const FiltrosConvocacao& F)
{
    if (F.iCliente != 0 || F.iUsuarioEmpresas <= 0)
        return {};
    return QStringLiteral(" INNER JOIN Usu_Empresas UE ON UE.ID_Empresa = CF.ID_Cliente AND UE.ID_Usuario = :ID_Usuario"
                          " AND UE.Tipo_Empresa = 1");
}

// The exam family of a column: 1 to 5 are the clinical exam.
QString fFamilia(const QString& sColuna)
{
    return QStringLiteral("CASE WHEN %1 < 6 THEN 1 ELSE %1 END").arg(sColuna);
}

// A column that only confirms a row found by another key (the admission's
// employee, the environment's client): as a plain equality the planner takes
// it as one more independent condition, expects a handful of rows and loops
// over the tables that follow; behind CASE it is weighed as a mere filter.
QString fConfirma(const QString& a, const QString& b)
{
    return QStringLiteral("CASE WHEN %1 = %2 THEN TRUE ELSE FALSE END").arg(a, b);
}

template <class T> std::optional<T> fOpc(const Field* f)
{
    if (!f || f->IsNull())
        return std::nullopt;
    if constexpr (std::is_same_v<T, int>)
        return f->AsInteger();
    else
        return f->AsFloat();
}

// A comparison of SQL: an empty side makes it false.
bool fIgual(std::optional<int> a, int b) { return a && *a == b; }
bool fPositivo(std::optional<double> v) { return v && *v > 0; }
} // namespace

QString fSQLConvocacao(const FiltrosConvocacao& F)
{
    const bool bLocal = F.iLocal >= 0;
    const bool bCliente = F.iCliente != 0;
    const QString sIdade = fSQLIdadeCompleta(QStringLiteral("PF.Dta_Nascimento"), QStringLiteral("CAST(:Dta_Ate AS date)"));
    const QString sPreco = QStringLiteral(
        "CASE WHEN CMRE.ID_Exame = 1 THEN"
        " CASE WHEN CC.Cobr_ServMed = 1 THEN"
        " CASE WHEN CC.Vlr_ExMedPer > 0 THEN CC.Vlr_ExMedPer WHEN TPPC.Vlr_Venda > 0 THEN TPPC.Vlr_Venda"
        " ELSE TPPP.Vlr_Venda END"
        " WHEN CC.Cobr_ExMedPer = 0 THEN"
        " CASE WHEN CC.Vlr_ExMedPer > 0 THEN CC.Vlr_ExMedPer WHEN CC.Vlr_ServMed > 0 THEN CC.Vlr_ServMed"
        " WHEN TPPC.Vlr_Venda > 0 THEN TPPC.Vlr_Venda ELSE TPPP.Vlr_Venda END"
        " ELSE 0 END"
        " ELSE CASE WHEN CC.Cob_ExComplPer = 1 OR CCEC.Cob_ExComplPer = 1 THEN"
        " CASE WHEN CCEC.Vlr_ExComplPer > 0 THEN CCEC.Vlr_ExComplPer WHEN CCEC.Vlr_Venda > 0 THEN CCEC.Vlr_Venda"
        " WHEN TPPC.Vlr_Venda > 0 THEN TPPC.Vlr_Venda ELSE TPPP.Vlr_Venda END"
        " ELSE 0 END END");
    // The last exam of each family: the latest exam date with a result, in
    // attendances up to change of function, at the chosen site when asked
    // (an older exam keyed in later is not the last one).
    const QString sFamilia = fFamilia(QStringLiteral("AE.ID_Exame"));
    QString sUltimo = QStringLiteral("SELECT DISTINCT ON (A.ID_Cliente, A.ID_Funcionario, %1) A.ID_Cliente,"
                                     " A.ID_Funcionario, %1 AS ID_ExameAT, A.ID_Atendimento, AE.Dta_Exame AS Dta_ExameAT,"
                                     " A.Tipo_Exame AS Tipo_ExameAT"
                                     " FROM Atendimentos A INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = A.ID_Atendimento"
                                     " AND AE.Resultado > 1 WHERE ")
                          .arg(sFamilia);
    if (bCliente)
        sUltimo += QStringLiteral("A.ID_Cliente = :ID_Cliente AND ");
    if (bLocal && F.bUltimoNoLocal)
        sUltimo += QStringLiteral("A.ID_Local = :ID_Local AND ");
    sUltimo += QStringLiteral("A.Tipo_Exame < 6");
    if (F.bSemRetorno)
        sUltimo += QStringLiteral(" AND A.Tipo_Exame <> 4");
    sUltimo += QStringLiteral(" ORDER BY A.ID_Cliente, A.ID_Funcionario, %1, AE.Dta_Exame DESC NULLS LAST,"
                              " A.ID_Atendimento DESC")
                   .arg(sFamilia);

    QString t1 = QStringLiteral(
        "SELECT CF.ID_Cliente, FL.ID_Local, CMRE.ID_MapRisco, CMRE.ID_Lotacao, CMRE.ID_Exame, CMRE.ID_Cargo,"
        " CMRE.ID_Levantamento, CMRE.ID_Adendo, CMRE.Tipo_Convocacao, CMRE.LimIdade1, CMRE.Tipo_LimIdade1,"
        " CMRE.RepIdade1, CMRE.LimIdade2, CMRE.RepLimInfIdade2, CMRE.RepLimSupIdade2, CMRE.LimInfIdade3,"
        " CMRE.RepLimInfIdade3, CMRE.RepLimInterIdade3, CMRE.LimSupIdade3, CMRE.RepLimSupIdade3, CMRE.RepAposAdmissao,"
        " CF.Afastado, CF.ID_Funcionario, FA.ID_Admissao, PF.Dta_Nascimento, PF.Sexo, PF.Est_Civil, PF.Foto,"
        " FAd.Tipo_Sanguineo, %1, %2 AS Idade, CASE WHEN CF.Afastado = 1 THEN 0 ELSE 1 END AS Status,"
        " %3 AS Vlr_Exame, AT.Dta_ExameAT, AT.Tipo_ExameAT, AE.Validade AS ValidadeAT"
        " FROM Cli_Funcionarios CF%4"
        " INNER JOIN Func_Admissoes FA ON FA.ID_Cliente = CF.ID_Cliente AND FA.ID_Funcionario = CF.ID_Funcionario"
        " AND %10 AND FA.Status = 0"
        " INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao%5 AND FL.Status = 0"
        // The map's exams of the occupation by one key of the three columns:
        // compared one by one the planner takes them as independent, expects
        // a handful of rows and loops over every table that follows.
        " INNER JOIN Cli_MRExames CMRE ON CONCAT_WS('.', CMRE.ID_MapRisco, CMRE.ID_Lotacao, CMRE.ID_Cargo)"
        " = CONCAT_WS('.', FL.ID_MapRisco, FL.ID_Lotacao, FL.ID_Cargo) AND CMRE.Periodico = 0"
        " INNER JOIN Func_Ad FAd ON FAd.ID_Funcionario = CF.ID_Funcionario AND FAd.Obito = 1"
        " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
        " INNER JOIN Cli_Ad CAd ON CAd.ID_Cliente = CF.ID_Cliente"
        " LEFT JOIN Cli_LotaSub CLS ON CLS.ID_MapRisco = FL.ID_MapRisco"
        " INNER JOIN Cli_Contratos CC ON CC.ID_Contrato = CASE WHEN FL.ID_Local > 0 THEN CLS.ID_Contrato"
        " ELSE CAd.ID_Contrato END"
        " LEFT JOIN Cli_ContrExCompl CCEC ON CCEC.ID_Contrato = CC.ID_Contrato AND CCEC.ID_Exame = CMRE.ID_Exame"
        " LEFT JOIN Tab_PrecosProd TPPC ON TPPC.ID_Empresa = CC.ID_Empresa AND TPPC.ID_TabPreco = CAd.ID_TabPreco"
        " AND TPPC.ID_Produto = CMRE.ID_Exame"
        " LEFT JOIN Tab_PrecosProd TPPP ON TPPP.ID_Empresa = CC.ID_Empresa AND TPPP.ID_TabPreco = 1"
        " AND TPPP.ID_Produto = CMRE.ID_Exame"
        " LEFT JOIN (%6) AT ON AT.ID_Funcionario = CF.ID_Funcionario AND AT.ID_ExameAT = CMRE.ID_Exame AND %11"
        // One validity per attendance and family, from the exams with a
        // result: two clinical exams of one attendance must not double the
        // employee's rows.
        " LEFT JOIN (SELECT ID_Atendimento, %7 AS ID_ExameAT, MAX(Validade) AS Validade FROM Atend_Exames"
        " WHERE Resultado > 1 GROUP BY ID_Atendimento, %7) AE ON AE.ID_Atendimento = AT.ID_Atendimento AND AE.ID_ExameAT = AT.ID_ExameAT"
        " WHERE %8%9CMRE.Tipo_Convocacao > 0 AND %12")
                      .arg(QString::fromUtf8(kDescricoesPessoa), sIdade, sPreco, fFiltroUsuario(F),
                           bLocal ? QStringLiteral(" AND FL.ID_Local = :ID_Local") : QString(), sUltimo,
                           fFamilia(QStringLiteral("ID_Exame")),
                           bCliente ? QStringLiteral("CF.ID_Cliente = :ID_Cliente AND ") : QString(),
                           F.bSoClinicos ? QStringLiteral("CMRE.ID_Exame = 1 AND ") : QString())
                      .arg(fConfirma(QStringLiteral("FA.ID_Admissao"), QStringLiteral("CF.ID_Admissao")),
                           fConfirma(QStringLiteral("AT.ID_Cliente"), QStringLiteral("CF.ID_Cliente")),
                           fSQLExameEmVigencia(QStringLiteral("CMRE")));

    const QString t2 = QStringLiteral(
        "SELECT T1.*, CASE WHEN T1.ValidadeAT > 0 AND T1.ValidadeAT < T1.Rep_Exame THEN T1.ValidadeAT"
        " ELSE T1.Rep_Exame END AS Validade_Exame FROM (SELECT T1.*,"
        // After an admissional exam the first periodic one falls due by the
        // repetition after the admission.
        " CASE WHEN T1.Tipo_ExameAT = 2 AND T1.RepAposAdmissao > 0 THEN T1.RepAposAdmissao"
        " WHEN T1.Tipo_Convocacao = 3 THEN"
        " CASE WHEN T1.Idade < T1.LimInfIdade3 THEN T1.RepLimInfIdade3"
        " WHEN T1.Idade >= T1.LimInfIdade3 AND T1.Idade <= T1.LimSupIdade3 THEN T1.RepLimInterIdade3"
        " ELSE T1.RepLimSupIdade3 END"
        " WHEN T1.Tipo_Convocacao = 2 THEN"
        " CASE WHEN T1.Idade <= T1.LimIdade2 THEN T1.RepLimInfIdade2 ELSE T1.RepLimSupIdade2 END"
        " ELSE T1.RepIdade1 END AS Rep_Exame"
        " FROM (%1) T1 WHERE (T1.Tipo_Convocacao <> 1) OR ((T1.Tipo_LimIdade1 = 0 AND T1.Idade < T1.LimIdade1)"
        " OR (T1.Tipo_LimIdade1 = 1 AND T1.Idade >= T1.LimIdade1))) T1")
                           .arg(t1);
    const QString t3 = QStringLiteral(
        "SELECT T2.*, CASE WHEN T2.Dta_ExameAT IS NULL THEN CURRENT_DATE"
        " ELSE CAST(T2.Dta_ExameAT + (CASE WHEN T2.ValidadeAT > 0 THEN T2.ValidadeAT ELSE T2.Validade_Exame END)"
        " * INTERVAL '1 month' AS date) END AS Dta_ProxExame FROM (%1) T2")
                           .arg(t2);
    // The texts of the employee's occupation go on one row of its group
    // (kChaveTextosConvocacao) only; its other rows say Repete = 1 and carry
    // them empty (pCopiaConvocacao puts them back). The group is the window's
    // partition, which sorts as the list does: one sort serves both.
    QString sTextos;
    for (const auto& [sExpressao, sNome] : kTextosConvocacao)
        sTextos += QStringLiteral(" CASE WHEN ROW_NUMBER() OVER W > 1 THEN NULL ELSE %1 END AS %2,")
                       .arg(QLatin1String(sExpressao), QLatin1String(sNome));
    return QStringLiteral(
               "SELECT T3.ID_Cliente, T3.ID_Local, T3.ID_Funcionario, T3.ID_Lotacao, T3.ID_Cargo, T3.ID_Exame,"
               " T3.Vlr_Exame, T3.Dta_ExameAT AS Dta_UltExame, T3.Dta_ProxExame, T3.Status,"
               " CAST(0 AS smallint) AS Selecao, EX.Descricao AS Dsc_Exame,%5"
               " CAST(CASE WHEN ROW_NUMBER() OVER W > 1 THEN 1 ELSE 0 END AS smallint) AS Repete"
               " FROM (%1) T3"
               " INNER JOIN Pessoas E ON E.ID_Pessoa = T3.ID_Cliente"
               " INNER JOIN Pessoas F ON F.ID_Pessoa = T3.ID_Funcionario"
               " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = T3.ID_Lotacao AND %2"
               " INNER JOIN Cli_Cargos CC ON CC.ID_Cargo = T3.ID_Cargo AND %3"
               " INNER JOIN Produtos EX ON EX.ID_Produto = T3.ID_Exame"
               " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = T3.ID_Local AND %4"
               " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = T3.ID_Local"
               " WHERE T3.Dta_ProxExame <= CAST(:Dta_Ate AS date)"
               " WINDOW W AS (PARTITION BY T3.ID_Local, F.Nome, T3.ID_Funcionario, T3.ID_Cliente, T3.ID_Lotacao,"
               " T3.ID_Cargo)"
               " ORDER BY T3.ID_Local, F.Nome, T3.ID_Funcionario, T3.ID_Cliente, T3.ID_Lotacao, T3.ID_Cargo")
        .arg(t3, fConfirma(QStringLiteral("CL.ID_Cliente"), QStringLiteral("T3.ID_Cliente")),
             fConfirma(QStringLiteral("CC.ID_Cliente"), QStringLiteral("T3.ID_Cliente")),
             fConfirma(QStringLiteral("CLS.ID_Cliente"), QStringLiteral("T3.ID_Cliente")), sTextos);
}

QVariantMap fValoresConvocacao(const FiltrosConvocacao& F)
{
    QVariantMap v{{QStringLiteral("Dta_Ate"), F.dtAte}};
    if (F.iCliente != 0)
        v.insert(QStringLiteral("ID_Cliente"), F.iCliente);
    if (F.iLocal >= 0)
        v.insert(QStringLiteral("ID_Local"), F.iLocal);
    if (F.iCliente == 0 && F.iUsuarioEmpresas > 0)
        v.insert(QStringLiteral("ID_Usuario"), F.iUsuarioEmpresas);
    return v;
}

QString fSQLConvocacaoSemLotacao(const FiltrosConvocacao& F)
{
    return QStringLiteral(
               "SELECT CF.ID_Cliente, E.Nome AS Nome_Cliente, E.Nro_Docto AS nrInsc, 0 AS ID_Local, CF.ID_Funcionario,"
               " F.Nome AS Nome_Funcionario, F.Nro_Docto AS CPF, F.IE_RG AS RG, PF.Dta_Nascimento, PF.Sexo, PF.Est_Civil,"
               " PF.Foto, FAd.Tipo_Sanguineo, %1, CAST(0 AS smallint) AS Selecao"
               " FROM Cli_Funcionarios CF%2"
               " INNER JOIN Pessoas E ON E.ID_Pessoa = CF.ID_Cliente"
               " INNER JOIN Cli_Ad CAd ON CAd.ID_Cliente = CF.ID_Cliente AND CAd.ID_Contrato > 0 AND CAd.ID_MapRisco > 0"
               " INNER JOIN Pessoas F ON F.ID_Pessoa = CF.ID_Funcionario"
               " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
               " INNER JOIN Func_Ad FAd ON FAd.ID_Funcionario = CF.ID_Funcionario AND FAd.Obito = 1"
               " WHERE %3CF.Status = 0 AND NOT EXISTS (SELECT 1 FROM Func_Lotacoes FL WHERE FL.ID_Admissao = CF.ID_Admissao)"
               " ORDER BY F.Nome")
        .arg(QString::fromUtf8(kDescricoesPessoa), fFiltroUsuario(F),
             F.iCliente != 0 ? QStringLiteral("CF.ID_Cliente = :ID_Cliente AND ") : QString());
}

QString fSQLEmpresasUsuarioConvocacao()
{
    return QStringLiteral("SELECT 0 AS ID_Cliente, CAST('Todos' AS varchar(120)) AS Nome_Cliente,"
                          " CAST('' AS varchar(15)) AS CNPJ UNION SELECT E.ID_Pessoa AS ID_Cliente,"
                          " CAST(E.Nome || ' (' || COALESCE(E.Fantasia, '') || ')' AS varchar(120))"
                          " AS Nome_Cliente, E.Nro_Docto AS CNPJ FROM Usu_Empresas UE INNER JOIN"
                          " Pessoas E ON E.ID_Pessoa = UE.ID_Empresa AND UE.Tipo_Empresa = 1"
                          " WHERE UE.ID_Usuario = :ID_Usuario ORDER BY 1");
}

QString fSQLSedeConvocacao()
{
    return QStringLiteral("SELECT CA.ID_Contrato, CA.ID_MapRisco, 0 AS ID_Local, CAST(:Nome AS varchar(100))"
                          " AS Nome_Estab FROM Cli_AD CA WHERE CA.ID_Cliente = :ID_Cliente");
}

QString fSQLEstabelecimentosConvocacao()
{
    return QStringLiteral("SELECT 0 AS ID_Local, CAST(:Nome AS varchar(100)) AS Nome_Estab, CA.ID_MapRisco, CA.ID_Contrato,"
                          " 0 AS Ordem FROM Cli_Ad CA WHERE CA.ID_Cliente = :ID_Cliente"
                          " UNION SELECT CL.ID_Lotacao AS ID_Local, CAST(CL.Descricao AS varchar(100)) AS Nome_Estab,"
                          " CLS.ID_MapRisco, CLS.ID_Contrato, 1 AS Ordem FROM Cli_Lotacoes CL INNER JOIN Cli_LotaSub CLS"
                          " ON CL.ID_Lotacao = CLS.ID_Lotacao WHERE CL.ID_Cliente = :ID_Cliente AND CL.Tipo_Lotacao = 1"
                          " AND CL.Status = 0 ORDER BY Ordem, Nome_Estab");
}

QString fSQLMedicosConvocacao()
{
    return QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, CAST(P.Nome AS varchar(60)) AS Nome_MedExam"
                          " FROM Pessoas P INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                          " WHERE P.Usuario IN (1, 2, 4) AND PCfg.Medico = 0 ORDER BY Nome_MedExam");
}

void pCopiaConvocacao(ClientDataSet& CdsTemp, ClientDataSet& CdsConvocacao)
{
    const Field* repete = CdsTemp.FindField(QStringLiteral("Repete"));
    using Chave = std::array<qint64, std::size(kChaveTextosConvocacao)>;
    const auto chave = [&CdsTemp] {
        Chave k{};
        for (size_t i = 0; i < k.size(); ++i)
            k[i] = CdsTemp.FieldByName(QLatin1String(kChaveTextosConvocacao[i]))->Value().toLongLong();
        return k;
    };
    // Each field of the rows once: where it comes from, and whether it is
    // one of the group's texts.
    struct Copia {
        Field* destino;
        const Field* origem;
        int texto; // its place among the texts; -1 a value of the row
    };
    QList<Copia> copias;
    for (const auto& f : CdsConvocacao.Fields()) {
        const Field* origem = CdsTemp.FindField(f->FieldName());
        if (!origem)
            continue;
        int texto = -1;
        for (int i = 0; i < int(std::size(kTextosConvocacao)); ++i)
            if (f->FieldName().compare(QLatin1String(kTextosConvocacao[i].second), Qt::CaseInsensitive) == 0)
                texto = i;
        copias.append({f.get(), origem, texto});
    }
    // The texts of every group, from the row that carries them.
    std::map<Chave, QVariantList> textos;
    if (repete) {
        for (CdsTemp.First(); !CdsTemp.Eof(); CdsTemp.Next()) {
            if (repete->AsInteger() != 0)
                continue;
            QVariantList t(int(std::size(kTextosConvocacao)));
            for (const Copia& c : copias)
                if (c.texto >= 0)
                    t[c.texto] = c.origem->Value();
            textos.emplace(chave(), std::move(t));
        }
    }
    const QVariantList vazio(int(std::size(kTextosConvocacao)));
    Field* indOcupacao = CdsConvocacao.FieldByName(QStringLiteral("indOcupacao"));
    for (CdsTemp.First(); !CdsTemp.Eof(); CdsTemp.Next()) {
        const QVariantList* t = nullptr;
        if (repete && repete->AsInteger() != 0) {
            const auto i = textos.find(chave());
            t = i == textos.end() ? &vazio : &i->second;
        }
        CdsConvocacao.Append();
        for (const Copia& c : copias)
            c.destino->SetValue(t && c.texto >= 0 ? t->at(c.texto) : c.origem->Value());
        indOcupacao->SetValue(0);
        CdsConvocacao.Post();
    }
}

std::optional<double> fValorExameConvocacao(const PrecoConvocacao& P)
{
    if (P.iExame == 1) {
        if (fIgual(P.Cobr_ServMed, 1)) {
            if (fPositivo(P.Vlr_ExMedPer))
                return P.Vlr_ExMedPer;
            return fPositivo(P.Vlr_TabCliente) ? P.Vlr_TabCliente : P.Vlr_Tab1;
        }
        if (fIgual(P.Cobr_ExMedPer, 0)) {
            for (const auto& v : {P.Vlr_ExMedPer, P.Vlr_ServMed, P.Vlr_TabCliente})
                if (fPositivo(v))
                    return v;
            return P.Vlr_Tab1;
        }
        return 0.0;
    }
    if (fIgual(P.Cob_ExComplPer, 1) || fIgual(P.CCEC_Cob_ExComplPer, 1)) {
        // The contract's value of the exam, periodic first, before the
        // price tables.
        for (const auto& v : {P.Vlr_ExComplPer, P.Vlr_VendaContrato})
            if (fPositivo(v))
                return v;
        return fPositivo(P.Vlr_TabCliente) ? P.Vlr_TabCliente : P.Vlr_Tab1;
    }
    return 0.0;
}

ContagemConvocacao fContaConvocacao(ClientDataSet& Cds)
{
    ContagemConvocacao c;
    if (!Cds.Active())
        return c;
    Cds.DisableControls();
    const QString sIndice = Cds.IndexFieldNames();
    Cds.SetIndexFieldNames(QString::fromLatin1(kIndiceConvocacao));
    Field* fCli = Cds.FieldByName(QStringLiteral("ID_Cliente"));
    Field* fLoc = Cds.FieldByName(QStringLiteral("ID_Local"));
    Field* fFun = Cds.FieldByName(QStringLiteral("ID_Funcionario"));
    Field* fExa = Cds.FieldByName(QStringLiteral("ID_Exame"));
    Field* fSexo = Cds.FieldByName(QStringLiteral("Sexo"));
    Field* fVlr = Cds.FieldByName(QStringLiteral("Vlr_Exame"));
    Field* fOcup = Cds.FieldByName(QStringLiteral("indOcupacao"));
    QVariantList anterior;
    for (Cds.First(); !Cds.Eof(); Cds.Next()) {
        const QVariantList chave{fCli->Value(), fLoc->Value(), fFun->Value()};
        if (chave != anterior) {
            anterior = chave;
            ++c.iFuncionarios;
            (fSexo->AsInteger() == 1 ? c.iFemininos : c.iMasculinos) += 1;
        }
        ++c.iExames;
        if (fOcup->AsInteger() == 1) {
            ++c.iClinicos;
            continue;
        }
        const int iExame = fExa->AsInteger();
        if (iExame == 1) {
            ++c.iClinicos;
            c.vlrClinicos += fVlr->AsFloat();
        } else {
            ++c.iComplementares;
            c.vlrComplementares += fVlr->AsFloat();
        }
        c.bAudiometria |= iExame == 8;
        c.bAcuidade |= iExame == 10;
    }
    Cds.SetIndexFieldNames(sIndice);
    Cds.First();
    Cds.EnableControls();
    return c;
}

void pIncluiSemLotacao(ClientDataSet& CdsSemLotacao, ClientDataSet& CdsConvocacao)
{
    static const char* const kCampos[] = {"ID_Cliente", "Nome_Cliente", "nrInsc", "ID_Funcionario", "Nome_Funcionario",
                                          "CPF", "RG", "Dta_Nascimento", "Sexo", "Dsc_Sexo", "Est_Civil", "Dsc_EstCivil",
                                          "Tipo_Sanguineo", "Dsc_TipoSanguineo", "Foto"};
    CdsConvocacao.DisableControls();
    for (CdsSemLotacao.First(); !CdsSemLotacao.Eof(); CdsSemLotacao.Next()) {
        CdsConvocacao.Append();
        for (const char* c : kCampos) {
            const QString n = QString::fromLatin1(c);
            CdsConvocacao.FieldByName(n)->SetValue(CdsSemLotacao.FieldByName(n)->Value());
        }
        CdsConvocacao.FieldByName(QStringLiteral("ID_Local"))->SetValue(0);
        CdsConvocacao.FieldByName(QStringLiteral("Nome_Estab"))
            ->SetValue(CdsSemLotacao.FieldByName(QStringLiteral("Nome_Cliente"))->Value());
        CdsConvocacao.FieldByName(QStringLiteral("Selecao"))->SetValue(0);
        CdsConvocacao.FieldByName(QStringLiteral("indOcupacao"))->SetValue(1);
        CdsConvocacao.FieldByName(QStringLiteral("Status"))->SetValue(2);
        CdsConvocacao.Post();
    }
    CdsSemLotacao.First();
    CdsConvocacao.EnableControls();
}

void pDefineCamposFuncionariosConv(ClientDataSet& Cds)
{
    struct Def {
        const char* nome;
        FieldType tipo;
        int tamanho;
        const char* rotulo; // nullptr: hidden
        const char* mascara;
    };
    using T = FieldType;
    const Def defs[] = {
        {"ID_Local", T::Integer, 0, nullptr, nullptr},
        {"Nome_Cliente", T::String, 100, "Empresa", nullptr},
        {"Nome_Estab", T::String, 100, nullptr, nullptr},
        {"nrInsc", T::String, 15, "CNPJ Estabelecimento", "99.999.999/9999-99;0; "},
        {"Nome_Funcionario", T::String, 100, "Funcionário", nullptr},
        {"CPF", T::String, 15, "CPF", "999.999.999-99;0; "},
        {"Dta_Nascimento", T::Date, 0, "Nascimento", nullptr},
        {"Dsc_Cargo", T::String, 80, "Cargo", nullptr},
        {"Cod_Cargo", T::String, 15, nullptr, nullptr},
        {"ID_Funcionario", T::Integer, 0, nullptr, nullptr},
        {"SelecaoCalc", T::SmallInt, 0, "Seleção", nullptr},
        {"Selecao", T::SmallInt, 0, nullptr, nullptr},
        {"ID_Cliente", T::Integer, 0, nullptr, nullptr},
    };
    for (const Def& d : defs) {
        const bool bCalc = QLatin1String(d.nome) == QLatin1String("SelecaoCalc");
        Field* f = Cds.AddField(QString::fromLatin1(d.nome), d.tipo, d.tamanho,
                                bCalc ? FieldKind::Calculated : FieldKind::Data);
        if (d.rotulo)
            f->SetDisplayLabel(QString::fromUtf8(d.rotulo));
        else
            f->SetVisible(false);
        if (d.mascara)
            f->SetEditMask(QString::fromLatin1(d.mascara));
    }
    Cds.FieldByName(QStringLiteral("Dta_Nascimento"))->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The check-box column shows the tick.
    Cds.OnCalcFields = [](ClientDataSet& d) {
        d.FieldByName(QStringLiteral("SelecaoCalc"))->SetValue(d.FieldByName(QStringLiteral("Selecao"))->Value());
    };
    Cds.SetIndexFieldNames(QStringLiteral("Nome_Funcionario"));
}

int fMontaFuncionariosConv(ClientDataSet& CdsConvocacao, ClientDataSet& CdsFuncionarios)
{
    static const char* const kCampos[] = {"ID_Cliente", "ID_Local", "Nome_Cliente", "Nome_Estab", "nrInsc",
                                          "ID_Funcionario", "Nome_Funcionario", "CPF", "Dta_Nascimento",
                                          "Dsc_Cargo", "Cod_Cargo"};
    CdsConvocacao.DisableControls();
    CdsFuncionarios.DisableControls();
    CdsConvocacao.SetIndexFieldNames(QString::fromLatin1(kIndiceConvocacao));
    QVariantList anterior;
    for (CdsConvocacao.First(); !CdsConvocacao.Eof(); CdsConvocacao.Next()) {
        const QVariantList chave{CdsConvocacao.FieldByName(QStringLiteral("ID_Cliente"))->Value(),
                                 CdsConvocacao.FieldByName(QStringLiteral("ID_Local"))->Value(),
                                 CdsConvocacao.FieldByName(QStringLiteral("ID_Funcionario"))->Value()};
        if (chave == anterior)
            continue;
        anterior = chave;
        CdsFuncionarios.Append();
        for (const char* c : kCampos) {
            const QString n = QString::fromLatin1(c);
            CdsFuncionarios.FieldByName(n)->SetValue(CdsConvocacao.FieldByName(n)->Value());
        }
        CdsFuncionarios.FieldByName(QStringLiteral("Selecao"))->SetValue(0);
        CdsFuncionarios.Post();
    }
    CdsConvocacao.First();
    CdsFuncionarios.First();
    CdsFuncionarios.EnableControls();
    CdsConvocacao.EnableControls();
    return CdsFuncionarios.RecordCount();
}

void pCopiaSelecao(ClientDataSet& CdsFuncionarios, ClientDataSet& CdsConvocacao, ClientDataSet* CdsSemLotacao)
{
    const QVariant vCli = CdsFuncionarios.FieldByName(QStringLiteral("ID_Cliente"))->Value();
    const QVariant vLoc = CdsFuncionarios.FieldByName(QStringLiteral("ID_Local"))->Value();
    const QVariant vFun = CdsFuncionarios.FieldByName(QStringLiteral("ID_Funcionario"))->Value();
    const int iSelecao = CdsFuncionarios.FieldByName(QStringLiteral("Selecao"))->AsInteger();
    const auto copia = [&](ClientDataSet& Cds, bool bComLocal) {
        const Bookmark marca = Cds.GetBookmark();
        Cds.DisableControls();
        // The rows first: a post may move a row among the rows of equal keys.
        QList<Bookmark> linhas;
        for (Cds.First(); !Cds.Eof(); Cds.Next())
            if (Cds.FieldByName(QStringLiteral("ID_Cliente"))->Value() == vCli
                && Cds.FieldByName(QStringLiteral("ID_Funcionario"))->Value() == vFun
                && (!bComLocal || Cds.FieldByName(QStringLiteral("ID_Local"))->Value() == vLoc))
                linhas << Cds.GetBookmark();
        for (const Bookmark b : linhas) {
            Cds.GotoBookmark(b);
            Cds.Edit();
            Cds.FieldByName(QStringLiteral("Selecao"))->SetValue(iSelecao);
            Cds.Post();
        }
        if (Cds.BookmarkValid(marca))
            Cds.GotoBookmark(marca);
        Cds.EnableControls();
    };
    copia(CdsConvocacao, true);
    if (CdsSemLotacao && CdsSemLotacao->Active() && vLoc.toInt() == 0)
        copia(*CdsSemLotacao, false);
}

int fAlternaSelecao(ClientDataSet& CdsFuncionarios, ClientDataSet& CdsConvocacao, ClientDataSet* CdsSemLotacao,
                    int iSelecionados)
{
    if (CdsFuncionarios.IsEmpty())
        return iSelecionados;
    Field* f = CdsFuncionarios.FieldByName(QStringLiteral("Selecao"));
    const bool bMarca = f->AsInteger() == 1;
    CdsFuncionarios.Edit();
    f->SetValue(bMarca ? 0 : 1);
    CdsFuncionarios.Post();
    pCopiaSelecao(CdsFuncionarios, CdsConvocacao, CdsSemLotacao);
    return iSelecionados + (bMarca ? 1 : -1);
}

int fMarcaTodos(int iSelecao, ClientDataSet& CdsFuncionarios, ClientDataSet& CdsConvocacao,
                ClientDataSet* CdsSemLotacao)
{
    CdsFuncionarios.DisableControls();
    QList<Bookmark> linhas;
    for (CdsFuncionarios.First(); !CdsFuncionarios.Eof(); CdsFuncionarios.Next())
        linhas << CdsFuncionarios.GetBookmark();
    for (const Bookmark b : linhas) {
        CdsFuncionarios.GotoBookmark(b);
        CdsFuncionarios.Edit();
        CdsFuncionarios.FieldByName(QStringLiteral("Selecao"))->SetValue(iSelecao);
        CdsFuncionarios.Post();
        pCopiaSelecao(CdsFuncionarios, CdsConvocacao, CdsSemLotacao);
    }
    CdsFuncionarios.First();
    CdsFuncionarios.EnableControls();
    return iSelecao == 0 ? CdsFuncionarios.RecordCount() : 0;
}

QString fTextoTotalSelecao(int iSelecionados)
{
    return QStringLiteral("Total de Funcionários: ") + QStringLiteral("%1").arg(iSelecionados, 7, 10, QLatin1Char('0'));
}

StatusConvocacao fStatusConvocacao(const QDate& dtUltimo, const QDate& dtProximo, const QDate& dtHoje)
{
    if (!dtProximo.isValid() || !dtUltimo.isValid())
        return {QStringLiteral("Não Realizado"), "red"};
    if (dtHoje > dtProximo)
        return {QStringLiteral("Atrasado"), "red"};
    if (dtHoje < dtProximo)
        return {QStringLiteral("A Vencer"), "green"};
    return {QStringLiteral("Vencendo"), "blue"};
}

} // namespace vemo
