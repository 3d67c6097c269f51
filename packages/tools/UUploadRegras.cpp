#include "packages/tools/UUploadRegras.h"

#include "core/rules/UDocumentos.h"
#include "core/rules/UTextos.h"

#include <QChar>

#include <limits>

namespace vemo::packs {

namespace {

const QString kEnd = QStringLiteral(", ");

QString digitos(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

// Upper case without accents.
QString palavras(const QString& s)
{
    return fRemoveAcentos(s.trimmed()).toUpper();
}

std::optional<qint64> inteiro(const QString& s)
{
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> numero(const QString& s)
{
    bool ok = false;
    QString t = s.trimmed();
    t.replace(u',', u'.');
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool vazioOuZero(const QString& s)
{
    return s.isEmpty() || s == u"0";
}

int tabela(const QList<std::pair<const char*, int>>& t, const QString& valor)
{
    for (const auto& [chave, numero] : t)
        if (valor == QString::fromUtf8(chave))
            return numero;
    return 0;
}

// The fault text as the rejected row keeps it.
QString textoErro(const QString& lista, bool bTiraFinal, int tamanho)
{
    QString t = lista;
    if (bTiraFinal && t.endsWith(kEnd))
        t.chop(2);
    return t.left(tamanho);
}

// A row's reader: the trimmed value of a header.
struct Leitor {
    const LinhaPlanilha& L;
    QString operator()(const char* cabecalho) const { return L.value(QString::fromUtf8(cabecalho)).trimmed(); }
};

LinhaValidada fim(LinhaValidada r, const QString& lista, bool bTiraFinal, int tamanho)
{
    if (lista.isEmpty()) {
        r.resultado = LinhaValidada::Aceita;
        r.erro.clear();
    } else {
        r.resultado = LinhaValidada::Rejeitada;
        r.erro = textoErro(lista, bTiraFinal, tamanho);
    }
    return r;
}

} // namespace

int fCodigoEstadoCivil(const QString& sValor)
{
    // The feminine and the "(A)" forms, "união estável" among the others.
    QString t = palavras(sValor);
    t.remove(QStringLiteral("(A)"));
    t.remove(QStringLiteral("/A"));
    t = t.simplified();
    return tabela({{"1", 1},           {"2", 2},          {"3", 3},          {"4", 4},
                   {"5", 5},           {"6", 6},          {"SOLTEIRO", 1},   {"SOLTEIRA", 1},
                   {"CASADO", 2},      {"CASADA", 2},     {"VIUVO", 3},      {"VIUVA", 3},
                   {"SEPARADO", 4},    {"SEPARADA", 4},   {"DIVORCIADO", 5}, {"DIVORCIADA", 5},
                   {"OUTRO", 6},       {"OUTROS", 6},     {"UNIAO ESTAVEL", 6}},
                  t);
}

QStringList fItensFaseUpload()
{
    return {QStringLiteral("1ª Lotações da Empresa"), QStringLiteral("2ª Cargos da Empresa"),
            QStringLiteral("3ª Estrutura Organizacional"), QStringLiteral("4ª Funcionários e Ocupações")};
}

QStringList fColunasFase(int iFase)
{
    switch (iFase) {
    case fuLotacoes:
        return {QStringLiteral("AMBIENTE_DE_TRABALHO"), QStringLiteral("CODIGO_AMBIENTE"),
                QStringLiteral("TIPO_ESTABELECIMENTO"), QStringLiteral("S1060")};
    case fuCargos:
        return {QStringLiteral("DESCRICAO_CARGO"), QStringLiteral("CODIGO_CARGO")};
    case fuEstrutura:
        return {QStringLiteral("CODIGO_AMBIENTE"), QStringLiteral("CARGO_CODIGO"), QStringLiteral("CBO_CARGO")};
    case fuFuncionarios:
        return {QStringLiteral("NOME_FUNCIONARIO"),
                QStringLiteral("DATA_NASCIMENTO_FUNCIONARIO"),
                QStringLiteral("DATA_ADMISSAO_FUNCIONARIO"),
                QStringLiteral("MATRICULA_FUNCIONARIO"),
                QStringLiteral("CPF_FUNCIONARIO"),
                QStringLiteral("NIT(PIS/PASEP)_FUNCIONARIO"),
                QStringLiteral("CODIGO_AMBIENTE"),
                QStringLiteral("CODIGO_CARGO"),
                QStringLiteral("S2240"),
                QStringLiteral("Nº_CTPS_FUNCIONARIO"),
                QStringLiteral("SERIE_CTPS_FUNCIONARIO"),
                QStringLiteral("UF_CTPS_FUNCIONARIO"),
                QStringLiteral("DATA_EXPEDICAO_CTPS_FUNCIONARIO"),
                QStringLiteral("Nº_RG_FUNCIONARIO"),
                QStringLiteral("ORGAO_RG_FUNCIONARIO"),
                QStringLiteral("UF_RG_FUNCIONARIO"),
                QStringLiteral("DATA_EXPEDICAO_RG_FUNCIONARIO"),
                QStringLiteral("Nº_RIC_FUNCIONARIO"),
                QStringLiteral("ORGAO_EMISSOR_RIC_FUNCIONARIO"),
                QStringLiteral("DATA_EXPEDICAO_RIC_FUNCIONARIO"),
                QStringLiteral("Nº_CNH_FUNCIONARIO"),
                QStringLiteral("ORGAO_EMISSOR_CNH_FUNCIONARIO"),
                QStringLiteral("DATA_EXPEDICAO_CNH_FUNCIONARIO"),
                QStringLiteral("DATA_VALIDADE_CNH_FUNCIONARIO"),
                QStringLiteral("CATEGORIA_CNH_FUNCIONARIO"),
                QStringLiteral("SEXO_FUNCIONARIO"),
                QStringLiteral("ESTADO_CIVIL_FUNCIONARIO"),
                QStringLiteral("NACIONALIDADE_FUNCIONARIO"),
                QStringLiteral("CEP_FUNCIONARIO"),
                QStringLiteral("Nº_LOGRADOURO_FUNCIONARIO"),
                QStringLiteral("COMPLEMENTO_LOGRADOURO_FUNCIONARIO"),
                QStringLiteral("TELEFONE_FUNCIONARIO"),
                QStringLiteral("E-MAIL_FUNCIONARIO"),
                QStringLiteral("CODIGO_FUNCIONARIO"),
                QStringLiteral("VINCULO_EMPREGATICIO"),
                QStringLiteral("COD_CATEGORIA"),
                QStringLiteral("DEFICIENTE_FUNCIONARIO"),
                QStringLiteral("TIPO_PCD_FUNCIONARIO"),
                QStringLiteral("GFIP_FUNCIONARIO"),
                QStringLiteral("STATUS_FUNCIONARIO")};
    default:
        return {};
    }
}

QString fMsgDivergenciaFase(int iFase)
{
    static const char* const nomes[] = {"Primeira Fase (Lotações da Empresa)", "Segunda Fase (Cargos da Empresa)",
                                        "Terceira Fase (Estrutura Organizacional)",
                                        "Quarta Fase (Funcionários e Ocupações)"};
    if (iFase < 1 || iFase > 4)
        return QString();
    return QStringLiteral("Operação abortada. O conjunto de dados selecionado esta divergente da %1.")
        .arg(QString::fromUtf8(nomes[iFase - 1]));
}

ChecagemCabecalho fChecaCabecalho(int iFase, const QStringList& Colunas)
{
    ChecagemCabecalho c;
    const QStringList esperadas = fColunasFase(iFase);
    if (esperadas.isEmpty() || Colunas.size() != esperadas.size())
        return c;
    for (int i = 0; i < esperadas.size(); ++i) {
        if (Colunas[i] == esperadas[i])
            continue;
        if (iFase == fuFuncionarios && i == 34)
            c.faltando << QStringLiteral("VÍNCULO_EMPREGATÍCIO");
        else
            c.faltando << esperadas[i];
    }
    c.ok = c.faltando.isEmpty();
    if (!c.ok)
        c.sMsgColunas = QStringLiteral("As seguintes colunas não foram encontradas no conjunto de dados: \r")
                        + c.faltando.join(u'\n');
    return c;
}

QDate fDataPlanilha(const QString& sTexto)
{
    return QDate::fromString(sTexto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString fChaveEstrutura(const QString& codAmb, const QString& codCargo)
{
    return codAmb + QChar(0x1f) + codCargo;
}

QString fChaveAceita(int iFase, const QVariantMap& V)
{
    switch (iFase) {
    case fuLotacoes: return V.value(QStringLiteral("codAmb")).toString();
    case fuCargos: return V.value(QStringLiteral("Cod_Cargo")).toString();
    case fuEstrutura:
        return fChaveEstrutura(V.value(QStringLiteral("codAmb")).toString(),
                               V.value(QStringLiteral("Cod_Cargo")).toString());
    case fuFuncionarios: return V.value(QStringLiteral("CPF")).toString();
    default: return QString();
    }
}

QStringList fColunasAceitas(int iFase)
{
    switch (iFase) {
    case fuLotacoes:
        return {"Descricao", "localAmb", "Tipo_Pessoa", "Nro_Docto", "Cep", "End_Nro", "Complemento",
                "Fone", "CNO", "codAmb", "ID_Estabelecimento", "S1060"};
    case fuCargos: return {"Cod_Cargo", "Descricao"};
    case fuEstrutura:
        return {"Dsc_Lotacao", "codAmb", "ID_Lotacao", "Dsc_Cargo", "Cod_Cargo", "ID_Cargo", "Cod_CBO"};
    case fuFuncionarios:
        return {"Nome", "Dta_Nascimento", "Dta_Admissao", "Matricula", "CPF", "NIT", "codAmb", "Cod_Cargo",
                "Nro_CTPS", "Serie_CTPS", "UF_CTPS", "Dta_ExpedicaoCTPS", "RG", "Orgao_EmissorRG", "UF_RG",
                "Dta_ExpedicaoRG", "Nro_RIC", "Orgao_EmissorRIC", "Dta_ExpedicaoRIC", "Nro_CNH",
                "Orgao_EmissorCNH", "Dta_ExpedicaoCNH", "Dta_ValidadeCNH", "CategoriaCNH", "Sexo", "Est_Civil",
                "Cod_Pais", "Cep", "End_Nro", "Complemento", "Fone", "Email", "Cod_Funcionario", "Vinculo",
                "CodCateg", "Deficiencia", "Enq_Deficiencia", "GFIP", "Status", "S2240"};
    default: return {};
    }
}

QStringList fColunasRejeitadas(int iFase)
{
    QStringList c;
    switch (iFase) {
    case fuLotacoes: c = {"Descricao", "localAmb", "codAmb", "S1060"}; break;
    case fuCargos: c = {"Cod_Cargo", "Descricao"}; break;
    case fuEstrutura: c = {"codAmb", "Cod_Cargo"}; break;
    case fuFuncionarios: c = fColunasAceitas(fuFuncionarios); break;
    default: return {};
    }
    c << QStringLiteral("Erro");
    return c;
}

QHash<QString, QString> fColunasRevalidacao(int iFase)
{
    QHash<QString, QString> m;
    switch (iFase) {
    case fuLotacoes:
        m = {{"CODIGO_AMBIENTE", "codAmb"},
             {"AMBIENTE_DE_TRABALHO", "Descricao"},
             {"TIPO_ESTABELECIMENTO", "localAmb"},
             {"S1060", "S1060"}};
        break;
    case fuCargos: m = {{"CODIGO_CARGO", "Cod_Cargo"}, {"DESCRICAO_CARGO", "Descricao"}}; break;
    case fuFuncionarios: {
        // The rejected dataset holds every value but the ones the tool
        // derives; the headers follow the columns of the accepted row.
        static const char* const colunas[] = {
            "Nome", "Dta_Nascimento", "Dta_Admissao", "Matricula", "CPF", "NIT", "codAmb", "Cod_Cargo", "S2240",
            "Nro_CTPS", "Serie_CTPS", "UF_CTPS", "Dta_ExpedicaoCTPS", "RG", "Orgao_EmissorRG", "UF_RG",
            "Dta_ExpedicaoRG", "Nro_RIC", "Orgao_EmissorRIC", "Dta_ExpedicaoRIC", "Nro_CNH", "Orgao_EmissorCNH",
            "Dta_ExpedicaoCNH", "Dta_ValidadeCNH", "CategoriaCNH", "Sexo", "Est_Civil", "Cod_Pais", "Cep",
            "End_Nro", "Complemento", "Fone", "Email", "Cod_Funcionario", "Vinculo", "CodCateg", "Deficiencia",
            "Enq_Deficiencia", "GFIP", "Status"};
        const QStringList cab = fColunasFase(fuFuncionarios);
        for (int i = 0; i < cab.size(); ++i)
            m.insert(cab[i], QString::fromUtf8(colunas[i]));
        break;
    }
    default: break;
    }
    return m;
}

LinhaValidada fValidaLotacao(const LinhaPlanilha& L, const ContextoUpload& C)
{
    const Leitor v{L};
    LinhaValidada r;
    QString erros;
    bool duplicado = false;

    const QString cod = v("CODIGO_AMBIENTE");
    if (vazioOuZero(cod) || cod.size() > 30) {
        erros += QStringLiteral("Código Ambiente") + kEnd;
    } else {
        duplicado = C.Aceitas.contains(cod);
        r.valores[QStringLiteral("codAmb")] = cod;
    }
    r.valores[QStringLiteral("ID_Estabelecimento")] = C.iID_Local;

    const QString nome = v("AMBIENTE_DE_TRABALHO");
    if (nome.isEmpty())
        erros += QStringLiteral("Nome Ambiente") + kEnd;
    else
        r.valores[QStringLiteral("Descricao")] = nome.left(100);

    // The kind is 1 to 3; another whole number counts as empty.
    const auto tipo = inteiro(v("TIPO_ESTABELECIMENTO"));
    if (!tipo || *tipo < 1 || *tipo > 3)
        erros += QStringLiteral("Tipo Estabelecimeno") + kEnd;
    else
        r.valores[QStringLiteral("localAmb")] = int(*tipo);

    const QString s1060 = v("S1060");
    if (s1060.isEmpty()) {
        if (!C.bRevalida)
            erros += QStringLiteral("S1060") + kEnd;
    } else {
        const auto n = inteiro(s1060);
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
            erros += QStringLiteral("S1060") + kEnd;
        else
            r.valores[QStringLiteral("S1060")] = int(*n);
    }

    if (duplicado) {
        r.resultado = LinhaValidada::Descartada;
        return r;
    }
    return fim(r, erros, true, 80);
}

LinhaValidada fValidaCargo(const LinhaPlanilha& L, const ContextoUpload& C)
{
    const Leitor v{L};
    LinhaValidada r;
    QString erros;
    bool duplicado = false;

    const QString cod = v("CODIGO_CARGO");
    if (vazioOuZero(cod) || cod.size() > 30) {
        erros += QStringLiteral("Código Cargo") + kEnd;
    } else {
        duplicado = C.Aceitas.contains(cod);
        r.valores[QStringLiteral("Cod_Cargo")] = cod;
    }
    const QString dsc = v("DESCRICAO_CARGO");
    if (dsc.isEmpty())
        erros += QStringLiteral("Descrição") + kEnd;
    else
        r.valores[QStringLiteral("Descricao")] = dsc.left(100);

    if (duplicado) {
        r.resultado = LinhaValidada::Descartada;
        return r;
    }
    return fim(r, erros, C.bRevalida, 100);
}

LinhaValidada fValidaEstrutura(const LinhaPlanilha& L, const ContextoUpload& C, const BuscaEstrutura& Busca)
{
    const Leitor v{L};
    LinhaValidada r;
    const QString amb = v("CODIGO_AMBIENTE");
    const QString cargo = v("CARGO_CODIGO");
    r.valores[QStringLiteral("codAmb")] = amb;
    r.valores[QStringLiteral("Cod_Cargo")] = cargo;
    const QString faltam = QStringLiteral("Codigo do Ambiente, Codigo do Cargo, ");
    if (amb.isEmpty() || cargo.isEmpty())
        return fim(r, faltam, true, 80);
    if (C.Aceitas.contains(fChaveEstrutura(amb, cargo))) {
        r.resultado = LinhaValidada::Descartada;
        return r;
    }
    try {
        const std::optional<EstruturaCadastrada> e = Busca(amb, cargo);
        if (!e || e->iID_Lotacao <= 0 || e->iID_Cargo <= 0)
            return fim(r, QStringLiteral("Codigo do Ambiente ou Codigo do Cargo não cadastrado, "), true, 80);
        r.valores[QStringLiteral("ID_Lotacao")] = e->iID_Lotacao;
        r.valores[QStringLiteral("Dsc_Lotacao")] = e->sDsc_Lotacao.left(80);
        r.valores[QStringLiteral("ID_Cargo")] = e->iID_Cargo;
        r.valores[QStringLiteral("Dsc_Cargo")] = e->sDsc_Cargo.left(80);
        const QString cbo = digitos(v("CBO_CARGO"));
        if (!cbo.isEmpty())
            r.valores[QStringLiteral("Cod_CBO")] = cbo.left(6);
        return fim(r, QString(), true, 80);
    } catch (...) {
        return fim(r, faltam, true, 80);
    }
}

LinhaValidada fValidaFuncionario(const LinhaPlanilha& L, const ContextoUpload& C)
{
    const Leitor v{L};
    LinhaValidada r;
    QVariantMap& V = r.valores;
    QString erros;
    auto falta = [&erros](const char* rotulo) { erros += QString::fromUtf8(rotulo) + kEnd; };
    // A value refused keeps what the cell held, so that the rejected row
    // shows it and a revalidation without retyping refuses it again.
    auto recusa = [&](const char* col, const QString& celula, const char* rotulo) {
        falta(rotulo);
        V[QString::fromUtf8(col)] = celula;
    };
    // An optional text stored when it fits its column, else the fault.
    auto texto = [&](const char* cab, const char* col, int tam, const char* rotulo) {
        const QString t = v(cab);
        if (t.size() > tam) {
            if (rotulo)
                recusa(col, t, rotulo);
        } else {
            V[QString::fromUtf8(col)] = t;
        }
        return t;
    };
    auto data = [&](const char* cab, const char* col, const char* rotulo) {
        const QString t = v(cab);
        if (t.isEmpty())
            return;
        const QDate d = fDataPlanilha(t);
        if (d.isValid())
            V[QString::fromUtf8(col)] = d;
        else
            recusa(col, t, rotulo);
    };

    // CPF: padded to 11 digits on the left (a number cell loses its leading
    // zeros). A CPF of one digit repeated (000..., 111.111.111-11) passes the
    // check digits but is nobody's: a fault of its row.
    QString cpf = digitos(v("CPF_FUNCIONARIO"));
    if (!cpf.isEmpty()) {
        if (cpf.size() < 11)
            cpf = cpf.rightJustified(11, u'0');
        if (C.Aceitas.contains(cpf))
            falta("Duplicidade");
        else if (!fCPFValido(cpf) || cpf.count(cpf.at(0)) == cpf.size())
            falta("CPF inválido");
        V[QStringLiteral("CPF")] = cpf.left(15);
    } else {
        if (C.bCPFObrig)
            falta("CPF");
        V[QStringLiteral("CPF")] = QString();
    }

    V[QStringLiteral("CategoriaCNH")] = 0;
    V[QStringLiteral("Est_Civil")] = 0;
    V[QStringLiteral("Cod_Pais")] = 105;
    V[QStringLiteral("Vinculo")] = 0;
    V[QStringLiteral("Deficiencia")] = 0;
    V[QStringLiteral("Enq_Deficiencia")] = 0;
    V[QStringLiteral("GFIP")] = 99;
    V[QStringLiteral("Status")] = 0;

    const QString nome = v("NOME_FUNCIONARIO");
    if (nome.isEmpty())
        falta("Nome Funcionário");
    else
        V[QStringLiteral("Nome")] = nome.left(100);

    auto dataObrig = [&](const char* cab, const char* col, const char* rotVazio, const char* rotInvalida) {
        const QString t = v(cab);
        if (t.isEmpty())
            return falta(rotVazio);
        const QDate d = fDataPlanilha(t);
        if (!d.isValid())
            return recusa(col, t, rotInvalida);
        V[QString::fromUtf8(col)] = d;
    };
    dataObrig("DATA_NASCIMENTO_FUNCIONARIO", "Dta_Nascimento", "Data Nascimento", "Data Nascimento inválida");
    dataObrig("DATA_ADMISSAO_FUNCIONARIO", "Dta_Admissao", "Data Admissão", "Data Admissão inválida");
    // Both dates stored (a refused one holds the cell's text).
    const QVariant nascimento = V.value(QStringLiteral("Dta_Nascimento")), admissao = V.value(QStringLiteral("Dta_Admissao"));
    if (nascimento.typeId() == QMetaType::QDate && admissao.typeId() == QMetaType::QDate
        && admissao.toDate() < nascimento.toDate())
        falta("Data Nascimento é maior que a Data Admissão");

    const bool exigeESocial = C.bCPFObrig && C.bESocial;
    const QString matricula = v("MATRICULA_FUNCIONARIO");
    if ((exigeESocial && matricula.isEmpty()) || matricula.size() > 15)
        recusa("Matricula", matricula, "Matrícula");
    else
        V[QStringLiteral("Matricula")] = matricula;
    const QString nit = digitos(v("NIT(PIS/PASEP)_FUNCIONARIO"));
    if ((exigeESocial && nit.isEmpty()) || nit.size() > 15)
        recusa("NIT", nit, "NIT (PIS/PASEP)");
    else
        V[QStringLiteral("NIT")] = nit;

    const QString amb = v("CODIGO_AMBIENTE");
    if (vazioOuZero(amb) || amb.size() > 30)
        recusa("codAmb", amb, "Código Ambiente");
    else
        V[QStringLiteral("codAmb")] = amb;
    const QString cargo = v("CODIGO_CARGO");
    if (vazioOuZero(cargo) || cargo.size() > 30)
        recusa("Cod_Cargo", cargo, "Código Cargo");
    else
        V[QStringLiteral("Cod_Cargo")] = cargo;

    const QString s2240 = v("S2240");
    if (!s2240.isEmpty()) {
        const auto n = inteiro(s2240);
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
            recusa("S2240", s2240, "S2240");
        else
            V[QStringLiteral("S2240")] = int(*n);
    }

    if (!texto("Nº_CTPS_FUNCIONARIO", "Nro_CTPS", 11, "Cpts").isEmpty()) {
        texto("SERIE_CTPS_FUNCIONARIO", "Serie_CTPS", 6, "Cpts Série");
        texto("UF_CTPS_FUNCIONARIO", "UF_CTPS", 2, "Cpts UF");
        data("DATA_EXPEDICAO_CTPS_FUNCIONARIO", "Dta_ExpedicaoCTPS", "Cpts Data Expedição inválida");
    }
    if (!texto("Nº_RG_FUNCIONARIO", "RG", 15, "Rg").isEmpty()) {
        texto("ORGAO_RG_FUNCIONARIO", "Orgao_EmissorRG", 5, "Rg Orgão Emissor");
        texto("UF_RG_FUNCIONARIO", "UF_RG", 2, "Rg UF");
        data("DATA_EXPEDICAO_RG_FUNCIONARIO", "Dta_ExpedicaoRG", "Rg Data Expedição inválida");
    }
    const QString ric = v("Nº_RIC_FUNCIONARIO");
    if (!ric.isEmpty()) {
        if (const auto n = numero(ric))
            V[QStringLiteral("Nro_RIC")] = *n;
        else
            recusa("Nro_RIC", ric, "RIC");
        texto("ORGAO_EMISSOR_RIC_FUNCIONARIO", "Orgao_EmissorRIC", 5, "RIC Orgão Emissor");
        data("DATA_EXPEDICAO_RIC_FUNCIONARIO", "Dta_ExpedicaoRIC", "RIC Data Expedicão inválida");
    }
    const QString cnh = v("Nº_CNH_FUNCIONARIO");
    if (!cnh.isEmpty()) {
        if (const auto n = numero(cnh))
            V[QStringLiteral("Nro_CNH")] = *n;
        else
            recusa("Nro_CNH", cnh, "CNH");
        texto("ORGAO_EMISSOR_CNH_FUNCIONARIO", "Orgao_EmissorCNH", 5, "CNH Orgao Emissor");
        data("DATA_EXPEDICAO_CNH_FUNCIONARIO", "Dta_ExpedicaoCNH", "CNH Data Expedição inválida");
        data("DATA_VALIDADE_CNH_FUNCIONARIO", "Dta_ValidadeCNH", "CNH Data Validade inválida");
    }

    V[QStringLiteral("CategoriaCNH")] =
        tabela({{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 6}, {"8", 6}, {"9", 6},
                {"A", 1}, {"B", 2}, {"A,B", 3}, {"C", 4}, {"A,C", 5}, {"D", 6}, {"A,D", 6}, {"E", 6}, {"A,E", 6}},
               palavras(v("CATEGORIA_CNH_FUNCIONARIO")));

    // Sex: the codes and the words they stand for. Any other value ("X",
    // "2", "H", "Mulher") is nobody's sex: the column stays empty (the
    // server stores none and says so), never male by its first letter.
    const QString sexo = palavras(v("SEXO_FUNCIONARIO"));
    static const QSet<QString> feminino{QStringLiteral("F"), QStringLiteral("FEMININO"), QStringLiteral("1")};
    static const QSet<QString> masculino{QStringLiteral("M"), QStringLiteral("MASCULINO"), QStringLiteral("0")};
    if (sexo.isEmpty())
        falta("Sexo");
    else if (feminino.contains(sexo))
        V[QStringLiteral("Sexo")] = 1;
    else if (masculino.contains(sexo))
        V[QStringLiteral("Sexo")] = 0;

    V[QStringLiteral("Est_Civil")] = fCodigoEstadoCivil(v("ESTADO_CIVIL_FUNCIONARIO"));

    const QString pais = digitos(v("NACIONALIDADE_FUNCIONARIO"));
    if (!vazioOuZero(pais))
        if (const auto n = inteiro(pais); n && *n <= std::numeric_limits<qint16>::max())
            V[QStringLiteral("Cod_Pais")] = int(*n);

    // A CEP typed as a number lost its leading zero (01310-100 reads
    // 1310100): seven digits are padded on the left. Any other length is
    // no CEP and a fault of the row, not dropped in silence.
    QString cep = digitos(v("CEP_FUNCIONARIO"));
    if (!cep.isEmpty()) {
        if (cep.size() == 7)
            cep.prepend(u'0');
        if (cep.size() == 8)
            V[QStringLiteral("Cep")] = cep;
        else
            recusa("Cep", v("CEP_FUNCIONARIO"), "CEP inválido");
        texto("Nº_LOGRADOURO_FUNCIONARIO", "End_Nro", 5, nullptr);
        texto("COMPLEMENTO_LOGRADOURO_FUNCIONARIO", "Complemento", 20, nullptr);
    }
    const QString fone = digitos(v("TELEFONE_FUNCIONARIO"));
    if (fone.size() <= 11)
        V[QStringLiteral("Fone")] = fone;
    texto("E-MAIL_FUNCIONARIO", "Email", 50, nullptr);

    const QString codFunc = digitos(v("CODIGO_FUNCIONARIO"));
    if (!vazioOuZero(codFunc))
        if (const auto n = inteiro(codFunc); n && *n <= std::numeric_limits<int>::max())
            V[QStringLiteral("Cod_Funcionario")] = int(*n);

    const QString vinculo = v("VINCULO_EMPREGATICIO");
    if (vinculo == u"1")
        V[QStringLiteral("Vinculo")] = 1;
    else
        V[QStringLiteral("Vinculo")] = 0;
    const QString categ = v("COD_CATEGORIA");
    const bool bVinculo = V.value(QStringLiteral("Vinculo")).toInt() == 1;
    if (!categ.isEmpty() && categ != u"0") {
        if (bVinculo) {
            const auto n = inteiro(categ);
            if (!n || *n < 0 || *n > std::numeric_limits<qint16>::max())
                recusa("CodCateg", categ, "Codigo Catergoria");
            else
                V[QStringLiteral("CodCateg")] = int(*n);
        } else {
            falta("Vínculo empregatício");
        }
    } else if (bVinculo) {
        falta("Codigo Catergoria");
    }

    const QString defic = palavras(v("DEFICIENTE_FUNCIONARIO"));
    if (!defic.isEmpty()) {
        V[QStringLiteral("Deficiencia")] =
            tabela({{"0", 0}, {"1", 1}, {"2", 2}, {"NAO", 0}, {"BR", 1}, {"PDH", 2}}, defic);
        V[QStringLiteral("Enq_Deficiencia")] =
            tabela({{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"FISICA", 0}, {"AUDITIVA", 1},
                    {"VISUAL", 2}, {"MENTAL", 3}, {"MULTIPLA", 4}},
                   palavras(v("TIPO_PCD_FUNCIONARIO")));
    }

    const QString gfip = digitos(v("GFIP_FUNCIONARIO"));
    if (!gfip.isEmpty()) {
        const auto n = inteiro(gfip);
        V[QStringLiteral("GFIP")] = (n && *n <= 255) ? int(*n) : 99;
    }

    // Status words in any letter case ("Inativo" is inactive).
    V[QStringLiteral("Status")] =
        tabela({{"0", 0}, {"1", 1}, {"ATIVO", 0}, {"INATIVO", 1}, {"DEMITIDO", 1}}, palavras(v("STATUS_FUNCIONARIO")));

    return fim(r, erros, C.bRevalida, 80);
}

} // namespace vemo::packs
