#include "UModComercialRegras.h"

#include <algorithm>

#include "core/UConversoes.h"

namespace vemo {

EstadoModo fEstadoModo(int iModo)
{
    EstadoModo e;
    e.painelPessoas = iModo == mcPessoas;
    e.painelVencimentos = iModo == mcVencimentos;
    e.painelOrcamentos = iModo == mcOrcamentos || iModo == mcPedidos;
    e.botoesPessoa = iModo == mcPessoas || iModo == mcVencimentos;
    e.listaOrcamentos = e.painelOrcamentos;
    e.legendaNumero = iModo == mcOrcamentos ? QStringLiteral("Número do Orçamento") : QStringLiteral("Número do Pedido");
    e.tituloNumero = iModo == mcOrcamentos ? QStringLiteral("Nº Orçamento") : QStringLiteral("Nº Pedido");
    e.aprovacaoVisivel = iModo == mcPedidos;
    return e;
}

PaginasComercial fPaginasComercial(bool bFollowUp, bool bOrcamentos, bool bPedidos)
{
    PaginasComercial p;
    p.followUp = bFollowUp;
    p.orcamentos = bOrcamentos;
    p.pedidos = bPedidos;
    p.modosOrcamento = bOrcamentos;
    return p;
}

FiltroOrcamentos fFiltroOrcamentos(int iID_Empresa, const QDate& dInicio, const QDate& dFinal, const QString& sNumero,
                                   int iModo)
{
    FiltroOrcamentos f;
    if (dInicio.isValid() && !dFinal.isValid()) {
        f.erro = QStringLiteral("É obrigatório o preenchimento da data final do filtro");
        f.focoData = 2;
        return f;
    }
    if (dFinal.isValid() && !dInicio.isValid()) {
        f.erro = QStringLiteral("É obrigatório o preenchimento da data do início do filtro");
        f.focoData = 1;
        return f;
    }
    if (dInicio.isValid() && dFinal < dInicio) {
        f.erro = QStringLiteral("A data início do filtro não pode ser maior que a data final.");
        f.focoData = 1;
        return f;
    }
    f.filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, iID_Empresa);
    f.filtro.add(QStringLiteral("Dta_Inicio"), FieldType::Date, dInicio.isValid() ? QVariant(dInicio) : QVariant());
    f.filtro.add(QStringLiteral("Dta_Final"), FieldType::Date, dFinal.isValid() ? QVariant(dFinal) : QVariant());
    bool ok = false;
    const qlonglong numero = sNumero.trimmed().toLongLong(&ok);
    f.filtro.add(QStringLiteral("ID_Pedido"), FieldType::Integer, ok ? QVariant(numero) : QVariant());
    f.filtro.add(QStringLiteral("Tipo"), FieldType::SmallInt,
                 iModo == mcOrcamentos ? QVariant(0) : iModo == mcPedidos ? QVariant(1) : QVariant());
    return f;
}

int fTabelaPrecoParte(const QVariant& vID_TabPreco)
{
    const int id = vID_TabPreco.isNull() ? 0 : vID_TabPreco.toInt();
    return id > 0 ? id : 1;
}

QString fTextoCNAE(const QString& sCod_CNAE, const QVariant& vGrau_Risco)
{
    const QString c = sCod_CNAE.trimmed();
    if (c.isEmpty())
        return QString();
    return c.left(4) + u'-' + c.mid(4, 1) + u'-' + c.mid(5, 2) + QStringLiteral(" / ")
           + (vGrau_Risco.isNull() ? QString() : QString::number(vGrau_Risco.toInt()));
}

QColor fCorFollowUp(int iStatus, const QDate& dInicio, const QDate& dTrabalho)
{
    constexpr TColor kConcluido = 48992;  // 0x00BF60
    constexpr TColor kAgendado = 16744448; // 0xFF8000
    if (iStatus == 3)
        return TColorToQColor(kConcluido);
    if (!dInicio.isValid() || !dTrabalho.isValid())
        return {};
    return dInicio >= dTrabalho ? TColorToQColor(kAgendado) : QColor(Qt::red);
}

QColor fCorPesquisa(int iModo, const QVariant& vProspect, const QVariant& vStatus)
{
    constexpr TColor kProspect = 1328363; // 0x1444EB
    if (iModo == mcPessoas && vProspect.isValid() && !vProspect.isNull() && vProspect.toInt() == 1)
        return TColorToQColor(kProspect);
    if (iModo == mcPedidos && vStatus.isValid() && !vStatus.isNull() && vStatus.toInt() == 4)
        return QColor(Qt::red);
    return {};
}

QString fAplicacaoCalc(const QVariant& vAplicacao)
{
    return vAplicacao.toInt() == 1 ? QStringLiteral("Recomendação") : QStringLiteral("Obrigatório");
}

QStringList fFaixasCIPA()
{
    return {QStringLiteral("0 a 19"),       QStringLiteral("20 a 29"),     QStringLiteral("30 a 50"),
            QStringLiteral("51 a 80"),      QStringLiteral("81 a 100"),    QStringLiteral("101 a 120"),
            QStringLiteral("121 a 140"),    QStringLiteral("141 a 300"),   QStringLiteral("301 a 500"),
            QStringLiteral("501 a 1000"),   QStringLiteral("1001 a 2500"), QStringLiteral("2501 a 5000"),
            QStringLiteral("5001 a 10000"), QStringLiteral("Acima de 10.000 para cada grupo de 2.500 acrescentar")};
}

QuadroCIPA fQuadroCIPA(const QString& sCod_CIPAGrupo, QList<LinhaCIPA> Linhas)
{
    QuadroCIPA q;
    const QString codigo = sCod_CIPAGrupo.trimmed();
    // Edit mask "a-aa": the code's first character, a hyphen, the rest.
    if (!codigo.isEmpty())
        q.grupo = codigo.left(1) + u'-' + codigo.mid(1, 2);
    std::stable_sort(Linhas.begin(), Linhas.end(), [](const LinhaCIPA& a, const LinhaCIPA& b) { return a.de < b.de; });
    const int n = std::min<int>(int(Linhas.size()), kFaixasCIPA - 1);
    for (int i = 0; i < n; ++i) {
        q.efetivos[i] = Linhas[i].efetivos;
        q.suplentes[i] = Linhas[i].suplentes;
    }
    if (n == kFaixasCIPA - 1) {
        q.efetivos[kFaixasCIPA - 1] = Linhas[n - 1].efetivosAcima;
        q.suplentes[kFaixasCIPA - 1] = Linhas[n - 1].suplentesAcima;
    }
    return q;
}

} // namespace vemo
