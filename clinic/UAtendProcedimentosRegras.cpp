#include "UAtendProcedimentosRegras.h"

#include "UAtendimentoRegras.h"

#include "platform/data/Format.h"

#include <QDate>
#include <QDateTime>

namespace vemo::clinic {

namespace {

bool procVazio(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

QString fLinhaCodigoToxicologico(const QString& sCodigo)
{
    if (sCodigo.isEmpty())
        return QStringLiteral("- Código do Exame Toxicológico - Ex:AA99999999");
    const auto maiuscula = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    if (sCodigo.size() != 11 || !maiuscula(sCodigo[0]) || !maiuscula(sCodigo[1]))
        return QStringLiteral("- Código do Exame Toxicológico Inválido - Verifique os dois primeiros caracteres"
                              " Ex:AA99999999)");
    for (int i = 2; i < sCodigo.size(); ++i) {
        if (sCodigo[i] < u'0' || sCodigo[i] > u'9')
            return QStringLiteral("- Código do Exame Toxicológico Inválido - Verifique os nove últimos caracteres"
                                  " Ex:AA99999999)");
    }
    return {};
}

QStringList fLinhasProcedimento(const DadosProcedimento& d)
{
    QStringList l;
    if (d.resultado <= 1)
        return l;
    if (d.dataVazia)
        l << QStringLiteral("- Data da Realização do Procedimento");
    if (d.marcaUnidade && d.unidadeVazia)
        l << QStringLiteral("- Unidade de Atendimento");
    if (d.marcaProfissional && d.profissionalVazio)
        l << QStringLiteral("- Profissional Médico (Executante)");
    if (d.marcaProfissional) {
        const QString linha = fLinhaCodigoToxicologico(d.codigo);
        if (!linha.isEmpty())
            l << linha;
    }
    return l;
}

QString fValidoAte(const QVariant& DtaExame, const QVariant& Validade)
{
    if (procVazio(DtaExame) || procVazio(Validade))
        return {};
    const QDate data = DtaExame.metaType().id() == QMetaType::QDateTime ? DtaExame.toDateTime().date()
                                                                           : DtaExame.toDate();
    if (!data.isValid())
        return {};
    return formatDateTime(QStringLiteral("ddddd"), data.addMonths(Validade.toInt()));
}

HabProcedimento fHabilitaProcedimento(bool bEditavel, int iID_Exame, int iTipo_Exame, int iStatus,
                                      const QVariant& Cobrado)
{
    HabProcedimento h;
    h.unidade = bEditavel && iID_Exame > kUltimoExameClinico;
    h.geral = bEditavel;
    h.aso = bEditavel && iTipo_Exame <= 7;
    h.pppRelAnual = bEditavel && iTipo_Exame <= 6;
    h.financeiro = iStatus != 2 && !procVazio(Cobrado) && Cobrado.toString() == QLatin1String("1");
    h.recusa = bEditavel && iID_Exame == kExameToxicologico;
    return h;
}

HabRecusa fRegraRecusa(bool bRecusaHabilitada, bool bRecusaMarcada)
{
    HabRecusa r;
    r.codigoEditavel = bRecusaHabilitada && !bRecusaMarcada;
    r.marcas = r.codigoEditavel;
    r.recusaHabilitada = r.codigoEditavel;
    return r;
}

bool fHabilitaUnidade(bool bUnidadeHabilitada, int iTipoUnidade, int iID_Exame)
{
    return bUnidadeHabilitada && (iTipoUnidade < 3 || iID_Exame == kExameToxicologico);
}

HabResultado fHabilitaResultado(bool bResultadoHabilitado, int iResultado, int iOrdExame)
{
    HabResultado h;
    h.ocupacional = bResultadoHabilitado && iResultado == 3;
    h.estavel = iOrdExame == 2 && h.ocupacional;
    h.especialista = iResultado == 3;
    h.data = bResultadoHabilitado && iResultado > 1;
    return h;
}

bool fProcedimentoEditavel(const QVariant& StatusAtendimento, int iStatusExame)
{
    return !procVazio(StatusAtendimento) && StatusAtendimento.toString() == QLatin1String("0") && iStatusExame != 2;
}

QString fSQLDetalhesProcedimento()
{
    return QStringLiteral("SELECT AE.ID_UnidAtend, ") + fNomeUnidadeSQL(QStringLiteral("UnA"))
           + QStringLiteral(" AS Nome_UnidAtend, AE.ID_Profissional, Prof.Nome AS Nome_Profissional,"
                            " CAST(AE.ID_Especialista AS SMALLINT) AS ID_Especialista, Esp.Descricao AS Dsc_Especialista,"
                            " Prd.Descricao AS Dsc_Exame, Prd.procRealizado, Usu.Usuario FROM Atend_Exames AE"
                            " INNER JOIN Produtos Prd ON AE.ID_Exame = Prd.ID_Produto"
                            " LEFT OUTER JOIN Usu_Cfg Usu ON AE.ID_Usu_Cad = Usu.ID_Usuario"
                            " LEFT OUTER JOIN Pessoas UnA ON AE.ID_UnidAtend = UnA.ID_Pessoa"
                            " LEFT OUTER JOIN Pessoas Prof ON AE.ID_Profissional = Prof.ID_Pessoa"
                            " LEFT OUTER JOIN Especialidades Esp ON AE.ID_Especialista = Esp.ID_Especialidade"
                            " WHERE AE.ID_Atendimento = :ID_Atendimento AND AE.ID_Exame = :ID_Exame");
}

QString fSQLUnidadesProcedimento(int iTipoUnidade)
{
    switch (iTipoUnidade) {
    case 0:
        return QStringLiteral("SELECT ID_Pessoa AS ID_UnidAtend, ") + fNomeUnidadeSQL(QString())
               + QStringLiteral(" AS Nome_UnidAtend FROM Pessoas WHERE Empresa = 1 ORDER BY Nome_UnidAtend");
    case 1:
        return QStringLiteral("SELECT P.ID_Pessoa AS ID_UnidAtend, ") + fNomeUnidadeSQL(QStringLiteral("P"))
               + QStringLiteral(" AS Nome_UnidAtend FROM Pessoas P WHERE P.Parceiro = 1 AND P.ID_Pessoa IN"
                                " (SELECT ID_Parceiro FROM Parc_Cfg PCfg WHERE PCfg.ID_Parceiro = P.ID_Pessoa"
                                " AND PCfg.Credenciada = 0) ORDER BY Nome_UnidAtend");
    default:
        return QStringLiteral("SELECT P.ID_Pessoa AS ID_UnidAtend, P.Nome AS Nome_UnidAtend FROM Pessoas P"
                              " WHERE P.Fornecedor = 1 AND P.ID_Pessoa IN (SELECT ID_Fornecedor FROM For_Cfg FCfg"
                              " WHERE FCfg.ID_Fornecedor = P.ID_Pessoa AND FCfg.Laboratorio = 0)"
                              " ORDER BY Nome_UnidAtend");
    }
}

QString fSQLProfissionaisProcedimento()
{
    return QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome AS Nome_Profissional FROM Pessoas P"
                          " INNER JOIN Prof_Cfg PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                          " WHERE PCfg.Medico = 0 OR PCfg.Fonoaudiologo = 0 ORDER BY Nome_Profissional");
}

QString fSQLEspecialidades()
{
    return QStringLiteral("SELECT CAST(ID_Especialidade AS SMALLINT) AS ID_Especialista, Descricao AS Dsc_Especialista"
                          " FROM Especialidades WHERE ID_Especialidade > 1 ORDER BY Descricao");
}

QString fSQLUnidadeVazia()
{
    return QStringLiteral("SELECT ID_Pessoa AS ID_UnidAtend, Nome AS Nome_UnidAtend FROM Pessoas WHERE ID_Pessoa = -1");
}

QString fSQLProfissionalVazio()
{
    return QStringLiteral("SELECT ID_Pessoa AS ID_Profissional, Nome AS Nome_Profissional FROM Pessoas"
                          " WHERE ID_Pessoa = -1");
}

QString fComandoUnidade(const ComandoExame& c)
{
    return u'V' + fComandoExame(c).mid(1);
}

int fPaginaDoControle(const QString& sNome)
{
    if (sNome.isEmpty() || !sNome.back().isDigit())
        return 0;
    const int n = sNome.back().digitValue();
    return n == 0 ? kPaginasDigitalizadas : n;
}

} // namespace vemo::clinic
