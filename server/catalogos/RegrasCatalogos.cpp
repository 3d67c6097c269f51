#include "RegrasCatalogos.h"

namespace vemo::server {

namespace {

QString digitos(const QString& texto)
{
    QString out;
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out;
}

} // namespace

QString fMsgCadastroBase()
{
    return QStringLiteral(
        "Não é permitido qualquer manutenção nos cadastros base e legal do Software Vemo®. Para mais informações, "
        "consulte o Supervisor Vemo® ou o Suporte Técnico.");
}

QString fCodFamiliaCBO(const QString& sCod_CBO)
{
    const QString codigo = digitos(sCod_CBO);
    return codigo.isEmpty() ? QStringLiteral("-1") : codigo.left(4);
}

QString sqlNtepCnae()
{
    return QStringLiteral(
        "SELECT CC.CAT1 || ' - ' || CC.CAT2 AS INTERVALO, CI.CAP, CP.DESCRICAO"
        " FROM CID10_CNAE AS CC"
        " INNER JOIN CID10_INTER AS CI ON CC.CAT1 = CI.CAT1 AND CC.CAT2 = CI.CAT2"
        " INNER JOIN CID10_CAP AS CP ON CI.CAP = CP.CAP"
        " WHERE CC.Cod_CNAE = $1"
        " ORDER BY CP.NUMERO, CC.CAT1, CC.CAT2");
}

QString sqlIntervaloNtep(const QString& sIdCnae, const QString& sCid)
{
    return QStringLiteral("SELECT CC.CAT1, CC.CAT2, CNAE.Cod_CNAE FROM CNAE"
                          " INNER JOIN CID10_CNAE CC ON CC.Cod_CNAE = LEFT(CNAE.Cod_CNAE, 4)"
                          " WHERE CNAE.ID_CNAE = (%1) AND CC.CAT1 <= LEFT(%2, 3) AND CC.CAT2 >= LEFT(%2, 3)"
                          " ORDER BY CC.CAT1, CC.CAT2 LIMIT 1")
        .arg(sIdCnae, sCid);
}

QString fClasseNtep(const QString& sCod_CNAE)
{
    return digitos(sCod_CNAE).left(4);
}

QString fJuntaIntervalos(const QStringList& intervalos)
{
    return intervalos.isEmpty() ? QString() : intervalos.join(QStringLiteral(", ")) + u'.';
}

QList<NtepCapitulo> fCapitulosNtep(const QList<NtepLinha>& linhas)
{
    QList<NtepCapitulo> capitulos;
    QList<QStringList> intervalos;
    for (const NtepLinha& l : linhas) {
        qsizetype i = 0;
        while (i < capitulos.size() && capitulos[i].cap != l.cap)
            ++i;
        if (i == capitulos.size()) {
            capitulos.append(NtepCapitulo{l.cap, l.descricao, {}});
            intervalos.append(QStringList());
        }
        intervalos[i].append(l.intervalo);
    }
    for (qsizetype i = 0; i < capitulos.size(); ++i)
        capitulos[i].intervalos = fJuntaIntervalos(intervalos[i]);
    return capitulos;
}

const QStringList& fFaixasCIPA()
{
    static const QStringList faixas = {
        QStringLiteral("0 a 19"),      QStringLiteral("20 a 29"),     QStringLiteral("30 a 50"),
        QStringLiteral("51 a 80"),     QStringLiteral("81 a 100"),    QStringLiteral("101 a 120"),
        QStringLiteral("121 a 140"),   QStringLiteral("141 a 300"),   QStringLiteral("301 a 500"),
        QStringLiteral("501 a 1000"),  QStringLiteral("1001 a 2500"), QStringLiteral("2501 a 5000"),
        QStringLiteral("5001 a 10000"),
    };
    return faixas;
}

QString fFaixaAcimaCIPA()
{
    return QStringLiteral("Acima de 10.000 para cada grupo de 2.500 acrescentar");
}

QList<CipaFaixa> fDimensionamentoCIPA(const QList<CipaDimen>& linhas)
{
    QList<CipaFaixa> out;
    const QStringList& faixas = fFaixasCIPA();
    for (qsizetype i = 0; i < faixas.size(); ++i) {
        CipaFaixa f{faixas[i], 0, 0};
        if (i < linhas.size()) {
            f.efetivos = linhas[i].efetivos;
            f.suplentes = linhas[i].suplentes;
        }
        out.append(f);
    }
    CipaFaixa acima{fFaixaAcimaCIPA(), 0, 0};
    const qsizetype ultima = faixas.size() - 1;
    if (ultima < linhas.size()) {
        acima.efetivos = linhas[ultima].efetivosAcima;
        acima.suplentes = linhas[ultima].suplentesAcima;
    }
    out.append(acima);
    return out;
}

QString sqlCipaCnae()
{
    return QStringLiteral(
        "SELECT CG.Cod_CIPAGrupo, CD.Qtde_De, CD.Qtde_Ate, CD.Qtde_Efetivos, CD.Qtde_Suplentes, CD.Qtde_Acima,"
        " CD.Efetivos_Acima, CD.Suplentes_Acima"
        " FROM CIPA_Grupos CG"
        " INNER JOIN CIPA_Dimen CD ON CD.ID_CIPAGrupo = CG.ID_CIPAGrupo"
        " INNER JOIN CNAE_Classes CC ON CC.ID_CIPAGrupo = CG.ID_CIPAGrupo"
        " WHERE CC.Cod_CNAEClasse = $1"
        " ORDER BY CD.Qtde_De");
}

QString fClasseCnae(const QString& sCod_CNAE)
{
    return digitos(sCod_CNAE).left(5);
}

QString fRecusaEnqLegal(RowState estado, const QStringList& alterados, int idUsuario)
{
    if (idUsuario == kIdUsuarioManutencao)
        return QString();
    switch (estado) {
    case RowState::Inserted:
    case RowState::Deleted:
        return fMsgCadastroBase();
    case RowState::Modified:
        for (const QString& campo : alterados) {
            if (campo.compare(QLatin1String("Detalhamento"), Qt::CaseInsensitive) != 0
                && campo.compare(QLatin1String("Status"), Qt::CaseInsensitive) != 0)
                return fMsgCadastroBase();
        }
        return QString();
    case RowState::Unmodified:
        return QString();
    }
    return QString();
}

} // namespace vemo::server
